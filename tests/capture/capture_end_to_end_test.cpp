// tessora-script's recordings of a whole scripted run: the GIF of the
// generations, the population CSV and the plot.
#include "tests/support/cleanup_guard.h"
#include "tests/support/menu_keys.h"
#include "tests/support/script_runner.h"
#include "tests/support/gif_read.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// A working directory with a rule and a glider.
void make_fixture(const TempDir& dir) {
  dir.write("rules/OFF", std::string(256, '\2'));
  dir.write("patterns/GLIDER.LIF", "#D A glider\n#P -1 -1\n.*.\n..*\n***\n");
}

// Under Conway's Life the fixture's glider at generation 0, then Right and
// `generations` more.
std::string run_keys(int generations) {
  return START + SETUP + LOAD_PATTERN + "ENTER IDLE:2 RIGHT IDLE:" + std::to_string(generations);
}

class CaptureEndToEnd : public testing::Test {
protected:
  void SetUp() override { make_fixture(work_); }
  TempDir work_, out_;
};

TEST_F(CaptureEndToEnd, AScriptedRunGivesItsGifAndItsPopulation) {
  const std::string gif = out_.file("glider.gif"), csv = out_.file("glider.csv"),
                    plot = out_.file("glider.png");
  const ScriptRun run = run_script(work_.path(), run_keys(38),
                                   {"--gif", gif, "--gif-every", "3", "--gif-delay", "7", "--stats",
                                    csv, "--plot", plot});
  ASSERT_EQ(run.status, 3);
  const std::string last_generation = run.at(1, 34, 5);

  // The counters say which generation the run ended on; every third one
  // from 0 was recorded, each for 7 hundredths of a second.
  const int last = std::stoi(last_generation);
  const GifRead read = gif_read(gif);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.loops, 0);
  ASSERT_EQ(read.frames.size(), size_t(last / 3 + 1));
  for (const GifFrame& frame : read.frames)
    EXPECT_EQ(frame.delay_cs, 7);
  // The run ends on a recorded generation: its frame is the last.
  ASSERT_EQ(last % 3, 0);
  EXPECT_EQ(read.frames.back().picture,
            std::vector<uint8_t>(run.frame.begin(), run.frame.begin() + 64000));

  // One line per generation, 0 to the last; a glider keeps its five cells.
  std::istringstream lines(out_.read("glider.csv"));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "generation,cells,births,deaths");
  int expected_generation = 0;
  while (std::getline(lines, line)) {
    int generation, cells, births, deaths;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d,%d,%d", &generation, &cells, &births, &deaths), 4)
        << line;
    EXPECT_EQ(generation, expected_generation++);
    EXPECT_EQ(cells, 5) << line;
    EXPECT_EQ(births, generation == 0 ? 0 : deaths) << line;
  }
  EXPECT_EQ(expected_generation, last + 1);
  EXPECT_EQ(out_.read("glider.png").substr(1, 3), "PNG");
}

// A signal that ends a scripted run while it records leaves a GIF of the
// frames written so far.
TEST_F(CaptureEndToEnd, ASignalEndingARecordedRunLeavesAValidGif) {
  const std::string keys_file = out_.file("keys");
  // Runs far longer than the test waits.
  std::ofstream(keys_file) << run_keys(1000000000) << '\n';
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    const std::string gif = out_.file("run" + std::to_string(sig) + ".gif");
    const std::string program = TESSORA_SCRIPT_PATH, dir = work_.path().string();
    const char* argv[] = {program.c_str(), "--dir", dir.c_str(), "--keys", keys_file.c_str(), "--gif", gif.c_str(),
                          nullptr};
    const pid_t test = getpid(), child = fork();
    if (child == 0) {
      cleanup_guard::end_with_test(test);
      execv(program.c_str(), const_cast<char* const*>(argv));
      _exit(127);
    }
    ASSERT_GT(child, 0);
    // Past the header (its colour table alone is 768 bytes): a frame at least.
    auto size = [&gif] {
      std::error_code error;
      const auto bytes = std::filesystem::file_size(gif, error);
      return error ? 0 : bytes;
    };
    for (int attempt = 0; attempt < 600 && size() < 2000; ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(size(), 2000u);
    ASSERT_EQ(kill(child, sig), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), sig);
    const GifRead read = gif_read(gif);
    ASSERT_TRUE(read.ok);
    EXPECT_GE(read.frames.size(), 1u);
  }
}

TEST_F(CaptureEndToEnd, BadRecordingOptionsAreRefusedBeforeTheRun) {
  const std::string gif = out_.file("g.gif");
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{"--gif-every", "0"},
                                            {"--gif-delay", "65536"},
                                            {"--gif-every", "2x"},
                                            {"--stats", out_.file("missing/s.csv")},
                                            {"--gif", out_.file("missing/g.gif")}}) {
    const ScriptRun run = run_script(work_.path(), run_keys(5), options);
    EXPECT_EQ(run.status, 2) << options[0] << " " << options[1];
  }
}

TEST_F(CaptureEndToEnd, ARecordingThatCannotBeMadeLeavesNoFile) {
  // The run ends on the about screen: no generation to record or plot.
  const std::string gif = out_.file("none.gif"), plot = out_.file("none.png");
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{"--gif", gif}, {"--plot", plot}}) {
    const ScriptRun run = run_script(work_.path(), "", options);
    EXPECT_EQ(run.status, 2) << options[0];
    EXPECT_FALSE(std::filesystem::exists(options[1])) << options[0];
  }
}

} // namespace
