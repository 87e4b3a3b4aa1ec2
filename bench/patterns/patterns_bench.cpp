// The pattern file browser opening on a directory of 5,000 files (listing,
// sorting, drawing both panes, reading the first description), the preview
// of one key over big files, and the loader on files of 2 and 20 MB, whose
// throughput should not depend on the size. The files are made once in a
// temporary directory.
#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/generation.h"
#include "patternui/pattern_file.h"
#include "screen/items.h"
#include "platform/front/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const TempDir& scratch() {
  static const TempDir dir;
  return dir;
}

// The working directory of a browser over n files, made on first use.
fs::path browser_dir(int files) {
  const fs::path dir = scratch().path() / ("browse" + std::to_string(files));
  if (fs::exists(dir))
    return dir;
  fs::create_directories(dir / "patterns");
  for (int k = 0; k < files; ++k) {
    const int i = k * 2003 % files;
    char name[16];
    std::snprintf(name, sizeof name, "P%04d.LIF", i);
    std::ofstream(dir / "patterns" / name) << "#D pattern " << i << "\n#N\n#P 0 0\n***\n";
  }
  return dir;
}

void browse_and_take_first() {
  std::string path;
  PatternFile().browse(path);
}

void BM_BrowserOpens(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  const fs::path dir = browser_dir(files);
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  std::vector<ScriptStep> enter;
  key_script_parse("ENTER", KeyScriptComments::NONE, enter);
  for (auto _ : state) {
    HeadlessBackend backend(enter, DumpPaths{});
    benchmark::DoNotOptimize(platform_run(backend, browse_and_take_first));
  }
  fs::current_path(previous);
  state.counters["files"] = files;
}
BENCHMARK(BM_BrowserOpens)->Arg(50)->Arg(500)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Cell lines longer than the line buffer, far below the grid, so that every
// byte goes through the reader and the acceptance test.
fs::path big_file(std::size_t bytes) {
  const fs::path file = scratch().path() / ("BIG" + std::to_string(bytes >> 20) + ".LIF");
  if (fs::exists(file))
    return file;
  std::ofstream out(file, std::ios::binary);
  out << "#P 0 32767\n";
  const std::string line = std::string(999, '*') + "\n";
  for (std::size_t written = 0; written < bytes; written += line.size()) out << line;
  return file;
}

void BM_PatternLoad(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
  const std::string file = big_file(bytes).string();
  for (auto _ : state) {
    generation_begin_seeding(0);
    benchmark::DoNotOptimize(PatternFile().load(file));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(file)));
}
BENCHMARK(BM_PatternLoad)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

// Big files whose format is only certain at their end: a Life 1.05 file of
// "#D" lines (the search for a first cell line or RLE header reaches the
// end), an RLE file whose cells end at once but whose tail runs on (the
// search for a "*" on a cell line reaches the end), and an RLE file whose
// cells run to its end (the preview's notes on them need the whole body).
enum BigKind : int64_t { DESCRIBED, RLE_TAIL, RLE_BODY };

fs::path big_preview_file(BigKind kind, std::size_t bytes) {
  static constexpr const char* NAMES[] = {"DESC", "TAIL", "BODY"};
  const fs::path file =
      scratch().path() / (NAMES[kind] + std::to_string(bytes >> 20) + (kind == DESCRIBED ? ".LIF" : ".rle"));
  if (fs::exists(file))
    return file;
  std::ofstream out(file, std::ios::binary);
  const std::string line = kind == DESCRIBED ? "#D a description line of a file that never ends, and goes on\n"
                                             : "3o$bo$2b2o5bo$obobobobo$28b3o$bo12bo$2o2b2o2b2o2b2o2b2o$\n";
  if (kind == RLE_TAIL)
    out << "#N tail\nx = 3, y = 1\n3o!\n";
  if (kind == RLE_BODY)
    out << "#N body\nx = 30, y = 1\n";
  for (std::size_t written = 0; written < bytes; written += line.size()) out << line;
  if (kind == RLE_BODY)
    out << "!\n";
  return file;
}

// One key over the file: its preview read again, as the browser does before
// every key the list waits for, on a file that has been there a while. With
// `fresh`, the file looks new at every key (its modification time moves),
// as when the cursor lands on a file for the first time.
void preview_key(benchmark::State& state, bool fresh) {
  const auto kind = static_cast<BigKind>(state.range(0));
  const std::size_t bytes = static_cast<std::size_t>(state.range(1)) << 20;
  const fs::path file = big_preview_file(kind, bytes);
  const std::string path = file.string();
  auto when = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(file, when);
  ItemArray lines;
  // The later keys are measured apart from the first.
  if (!fresh)
    PatternFile().read_description(lines, path);
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      when -= std::chrono::seconds(1);
      fs::last_write_time(file, when);
      state.ResumeTiming();
    }
    lines.flush();
    PatternFile().read_description(lines, path);
    benchmark::DoNotOptimize(lines.count());
  }
  if (fresh)
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(file)));
}

void BM_PreviewFirstKey(benchmark::State& state) { preview_key(state, true); }
void BM_PreviewNextKey(benchmark::State& state) { preview_key(state, false); }
BENCHMARK(BM_PreviewFirstKey)->ArgsProduct({{DESCRIBED, RLE_TAIL, RLE_BODY}, {16, 160}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewNextKey)->ArgsProduct({{DESCRIBED, RLE_TAIL, RLE_BODY}, {16, 160}})->Unit(benchmark::kMillisecond);

} // namespace
