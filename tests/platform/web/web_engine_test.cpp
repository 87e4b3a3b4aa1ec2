// The web build's engine against this build's on the engine benchmarks'
// cases: the web build's engine_rates, run in Node, must use WebAssembly's
// vectors and end every case on the cells this engine ends it on. Skipped
// when Node or the web build is missing.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bench/engine/bench_patterns.h"
#include "tests/platform/web/web_build.h"
#include "tests/support/cleanup_guard.h"
#include "tests/support/exec_words.h"
#include "tests/support/find_program.h"

namespace {

using namespace bench_patterns;

struct Outcome {
  int status = -1;
  std::string out;
};

// Runs the program with its standard output read back, ended with the test.
Outcome run(const std::vector<std::string>& command) {
  int out[2];
  if (pipe(out) != 0)
    return {};
  const pid_t test = getpid(), child = fork();
  if (child == 0) {
    cleanup_guard::end_with_test(test);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    exec_words(command);
  }
  close(out[1]);
  Outcome outcome;
  char buffer[4096];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
    outcome.out.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    outcome.status = WEXITSTATUS(status);
  return outcome;
}

// Nothing of the seeding is timed here.
struct NoTimer {
  void pause() {}
  void resume() {}
};

TEST(WebEngine, EndsEveryBenchmarkCaseOnTheCellsOfThisBuild) {
  const auto node = find_program("node");
  const std::filesystem::path rates = web_build() / "bench/web/engine_rates.js";
  if (!node || !std::filesystem::is_regular_file(rates))
    GTEST_SKIP() << "no Node or no " << rates << " (run scripts/build-web.sh)";
  const Outcome web = run({node->string(), "--no-experimental-fetch", rates.string(), "1"});
  ASSERT_EQ(web.status, 0) << web.out;

  // The first line names the instruction set, then a header, then a line
  // for each case: name, generations, ns a generation, population, hash.
  std::istringstream lines(web.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_TRUE(line.starts_with("bits WASM,")) << line;
  std::getline(lines, line);
  std::map<std::string, std::string> ended;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name, generations, rate, population, hash;
    fields >> name >> generations >> rate >> population >> hash;
    ended[name] = generations + " " + population + " " + hash;
  }

  engine_use(EngineKind::BITS);
  NoTimer timer;
  for (const EngineCase& run : engine_cases()) {
    run_batch(run, timer, [] {});
    const GridCells cells = grid_cells();
    char expected[64];
    std::snprintf(expected, sizeof expected, "%d %d %016llx", run.batch, cells.population,
                  static_cast<unsigned long long>(cells.hash));
    EXPECT_EQ(ended[run.name], expected) << run.name;
  }
  EXPECT_EQ(ended.size(), engine_cases().size());
}

} // namespace
