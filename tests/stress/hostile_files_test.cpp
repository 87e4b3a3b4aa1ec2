// Directories set up to make the program wait, grow or go astray: names
// swapped after listing for pipes, devices, loops and directories; a
// description of many megabytes; more files than a list can hold.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/chromosome.h"
#include "ruletools/rule_files.h"
#include "screen/console_ops.h"
#include "screen/file_names.h"
#include "tests/patternui/browser_fixture.h"
#include "tests/stress/allocation_meter.h"
#include "tests/support/watchdog.h"

namespace {

namespace fs = std::filesystem;

// The headless backend that runs a change of the directory once, the first
// time the program waits for a key: after the files were listed.
class ChangeAfterListing : public HeadlessBackend {
public:
  ChangeAfterListing(std::vector<ScriptStep> steps, std::function<void()> change)
      : HeadlessBackend(std::move(steps), DumpPaths{}), change_(std::move(change)) {}

  void poll(bool queue_empty) override {
    change_once();
    HeadlessBackend::poll(queue_empty);
  }
  void wait_for_key() override {
    change_once();
    HeadlessBackend::wait_for_key();
  }

private:
  void change_once() {
    if (change_)
      std::exchange(change_, nullptr)();
  }
  std::function<void()> change_;
};

// What a listed regular file is turned into.
struct Hostile {
  const char* what;
  std::function<void(const fs::path&)> make;
};

const Hostile HOSTILE[] = {
    {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {"a link to a terminal device", [](const fs::path& p) { fs::create_symlink("/dev/tty", p); }},
    {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
    {"a dangling link", [](const fs::path& p) { fs::create_symlink("gone", p); }},
    {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
};

std::function<void()> swap_for(const Hostile& hostile, const fs::path& path) {
  return [&hostile, path] {
    fs::remove(path);
    hostile.make(path);
  };
}

class HostileFiles : public BrowserTest {
protected:
  int run_changed(const std::string& keys, void (*entry)(), std::function<void()> change) {
    std::vector<ScriptStep> steps;
    EXPECT_EQ(key_script_parse(keys, KeyScriptComments::NONE, steps), std::nullopt) << keys;
    outcome() = Outcome{};
    ChangeAfterListing backend(steps, std::move(change));
    InDirectory in(dir_.path());
    return platform_run(backend, entry);
  }
};

// A name swapped after listing previews empty and loads nothing, at once.
TEST_F(HostileFiles, ANameSwappedAfterListingPreviewsEmptyAndLoadsNothing) {
  Watchdog watchdog;
  for (const Hostile& hostile : HOSTILE) {
    SCOPED_TRACE(hostile.what);
    fs::remove_all(dir_.path() / "patterns");
    add("A.LIF", "#D swapped\n#N\n*\n");
    add("B.LIF", "#D kept\n#N\n**\n");
    const fs::path a = dir_.path() / "patterns/A.LIF";

    EXPECT_EQ(run_changed("DOWN UP", browse_only, swap_for(hostile, a)), HEADLESS_KEYS_EXHAUSTED);
    EXPECT_EQ(list_line(0), "A.LIF");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(preview_line(i), "") << i;

    fs::remove_all(a);
    add("A.LIF", "#D swapped\n#N\n*\n");
    EXPECT_EQ(run_changed("ENTER", choose_and_load, swap_for(hostile, a)), 0);
    EXPECT_EQ(outcome().count, 0);
    EXPECT_EQ(list_index(UPDATE_LIST), 0);
    // The file beside it is untouched by the swap.
    EXPECT_EQ(run_changed("DOWN ENTER", choose_and_load, swap_for(hostile, a)), 0);
    EXPECT_EQ(outcome().count, 2);
    list_reset_list_index(UPDATE_LIST);
  }
}

void load_rule() {
  screen_set_mode(VIDEO_MODE_TEXT);
  screen_clear();
  rule_load_from_file(0);
}

// A rule file swapped after listing takes the chooser's way for a file that
// cannot be opened: the message and status 1, at once.
TEST_F(HostileFiles, ARuleSwappedAfterListingCannotBeOpened) {
  Watchdog watchdog;
  for (const Hostile& hostile : HOSTILE) {
    SCOPED_TRACE(hostile.what);
    fs::remove_all(dir_.path() / "rules");
    dir_.write("rules/LIFE", std::string(256, '\1'));
    EXPECT_EQ(run_changed("ENTER", load_rule, swap_for(hostile, dir_.path() / "rules/LIFE")), 1);
    std::string shown;
    for (int row = 0; row < 25; ++row) shown += screen_text(row, 0, 80);
    EXPECT_NE(shown.find("Error: Cannot Open Rule File"), std::string::npos);
  }
}

// Only what the preview shows is kept: a description of 20 MB costs what one
// of 25 lines costs.
TEST_F(HostileFiles, AHugeDescriptionTakesTheMemoryOfTwentyFiveLines) {
  const std::string line = "#D " + std::string(140, 'd') + "\n";
  std::string small;
  for (int i = 0; i < DESCRIPTION_LINES; ++i) small += line;
  add("SMALL.LIF", small);
  {
    std::ofstream big(dir_.path() / "patterns/BIG.LIF", std::ios::binary);
    for (std::size_t written = 0; written < 20'000'000; written += line.size()) big << line;
  }

  auto measure = [&](const char* name) {
    const std::string path = (dir_.path() / "patterns" / name).string();
    ItemArray lines;
    AllocationMeter meter;
    PatternFile().read_description(lines, path);
    const Allocations taken = meter.taken();
    EXPECT_EQ(lines.count(), DESCRIPTION_LINES) << name;
    return taken;
  };
  const Allocations small_read = measure("SMALL.LIF");
  const Allocations big_read = measure("BIG.LIF");
  EXPECT_GT(small_read.count, 0u);
  EXPECT_EQ(big_read.count, small_read.count);
  EXPECT_EQ(big_read.peak_bytes, small_read.peak_bytes);
}

std::string numbered(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "P%05d.LIF", i);
  return name;
}

// 40,000 files: the first 32,767 in sort order are listed, and no key leads
// past them.
TEST_F(HostileFiles, MoreFilesThanAListHoldsEveryKeyLandsOnAListedFile) {
  constexpr int FILE_COUNT = 40'000;
  for (int i = 0; i < FILE_COUNT; ++i)
    add(numbered(i), "#D file " + std::to_string(i) + "\n#N\n" + std::string(static_cast<std::size_t>(i % 7 + 1), '*') + "\n");
  const int last = FILE_NAMES_MAX - 1;

  struct Search {
    const char* keys;
    int found;
  };
  const Search searches[] = {
      {"p 3 5 0 0 0", last}, // past the last listed name: the last one, as for a name past the end
      {"p 1 2", 12000},
      {"p 3 2 7 6 6 DOWN PGDN", last},
  };
  for (const Search& s : searches) {
    run(s.keys);
    EXPECT_EQ(list_line(9), numbered(s.found)) << s.keys;
    EXPECT_TRUE(list_highlighted(9)) << s.keys;
    EXPECT_EQ(preview_line(0), " file " + std::to_string(s.found)) << s.keys;
  }
  // Enter opens the file highlighted, not one past the list.
  EXPECT_EQ(run("p 3 9 ENTER").path, "./patterns/" + numbered(last));
}

} // namespace
