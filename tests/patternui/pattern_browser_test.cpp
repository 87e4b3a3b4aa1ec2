// The pattern file browser, driven by key scripts on the headless backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/patternui/browser_fixture.h"

namespace {

constexpr uint8_t WHITE = 15;
constexpr uint8_t GREY = 7;

// A description of 25 lines naming the file, then a row of `cells` cells,
// so both the preview and the count tell which file was read.
std::string pattern(const std::string& tag, int cells) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += "#D " + tag + " " + std::to_string(i) + "\n";
  return text + "#N\n#P 0 0\n" + std::string(static_cast<std::size_t>(cells), '*') + "\n";
}

class Browser : public BrowserTest {
protected:
  Browser() {
    // Written in this order, so the directory is unlikely to list them sorted.
    add("GUN.LIF", pattern("GUN", 3));
    add("ACORN.LIF", pattern("ACORN", 1));
    add("GLIDER.LIF", pattern("GLIDER", 2));
  }

  // The foreground of each pane's top-left corner.
  static uint8_t list_box() { return console_cell(0, 0).attr & 0x0F; }
  static uint8_t preview_box() { return console_cell(13, 0).attr & 0x0F; }

  // Every character and attribute of the screen.
  static std::string screen() {
    std::string cells;
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col) {
        cells.push_back(static_cast<char>(console_cell(row, col).ch));
        cells.push_back(static_cast<char>(console_cell(row, col).attr));
      }
    return cells;
  }
};

constexpr int KEYS_USED_UP = HEADLESS_KEYS_EXHAUSTED;

TEST_F(Browser, OpensWithTheNamesSortedAndTheFirstPreviewed) {
  EXPECT_EQ(run("").status, KEYS_USED_UP);
  EXPECT_EQ(list_line(0), "ACORN.LIF");
  EXPECT_EQ(list_line(1), "GLIDER.LIF");
  EXPECT_EQ(list_line(2), "GUN.LIF");
  for (int i = 3; i < 10; ++i) EXPECT_EQ(list_line(i), "") << i;
  EXPECT_TRUE(list_highlighted(0));
  EXPECT_FALSE(list_highlighted(1));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(preview_line(i), " ACORN " + std::to_string(i)) << i;
  EXPECT_TRUE(preview_highlighted(0));
  EXPECT_EQ(list_box(), WHITE);
  EXPECT_EQ(preview_box(), GREY);
  EXPECT_EQ(screen_text(0, 0, 18), "\xC9" + std::string(16, '\xCD') + "\xBB");
  EXPECT_EQ(screen_text(24, 0, 79), "\xC8" + std::string(77, '\xCD') + "\xBC");
  // Line 13 and the right of the list keep what was there before.
  for (auto [row, col] : {std::pair{12, 0}, std::pair{12, 78}, std::pair{0, 18}, std::pair{11, 79}})
    EXPECT_EQ(console_cell(row, col).attr, CONSOLE_START_ATTRIBUTE) << row << "," << col;
}

TEST_F(Browser, LeftAndRightEachMoveTheKeyboardToTheOtherPane) {
  for (const char* keys : {"RIGHT", "LEFT"}) {
    run(keys);
    EXPECT_EQ(preview_box(), WHITE) << keys;
    EXPECT_EQ(list_box(), GREY) << keys;
  }
  for (const char* keys : {"RIGHT RIGHT", "LEFT LEFT", "RIGHT LEFT"}) {
    run(keys);
    EXPECT_EQ(list_box(), WHITE) << keys;
    EXPECT_EQ(preview_box(), GREY) << keys;
  }
}

TEST_F(Browser, ThePreviewKeepsItsPlaceUntilTheSelectionChanges) {
  run("RIGHT PGDN PGDN");
  EXPECT_EQ(preview_line(0), " ACORN 9");
  EXPECT_TRUE(preview_highlighted(9));

  // Back to the list and to the preview again: one line up from line 18 is
  // line 17, still in the same view.
  run("RIGHT PGDN PGDN LEFT RIGHT UP");
  EXPECT_EQ(preview_line(0), " ACORN 9");
  EXPECT_TRUE(preview_highlighted(8));
  EXPECT_FALSE(preview_highlighted(9));

  // A key that leaves the selection as it was does not reset the preview.
  run("RIGHT PGDN PGDN LEFT ESC UP RIGHT UP");
  EXPECT_EQ(preview_line(0), " ACORN 9");
  EXPECT_TRUE(preview_highlighted(8));

  // A new selection previews its own file from the top.
  run("RIGHT PGDN PGDN LEFT DOWN");
  EXPECT_TRUE(list_highlighted(1));
  EXPECT_EQ(preview_line(0), " GLIDER 0");
  EXPECT_TRUE(preview_highlighted(0));
  EXPECT_EQ(preview_line(9), " GLIDER 9");
}

TEST_F(Browser, EnterLoadsTheHighlightedFileFromEitherPane) {
  Outcome from_list = run("DOWN ENTER", choose_and_load);
  EXPECT_EQ(from_list.status, 0);
  EXPECT_EQ(from_list.count, 2);

  Outcome from_preview = run("DOWN DOWN RIGHT PGDN ENTER", choose_and_load);
  EXPECT_EQ(from_preview.status, 0);
  EXPECT_EQ(from_preview.count, 3);
  EXPECT_EQ(list_index(UPDATE_LIST), 5); // both loads seeded, 2 + 3

  EXPECT_EQ(run("RIGHT ENTER").path, "./patterns/ACORN.LIF");
}

TEST_F(Browser, TypingSelectsByPrefixAndThePreviewFollows) {
  run("g");
  EXPECT_TRUE(list_highlighted(1));
  EXPECT_EQ(preview_line(0), " GLIDER 0");
  run("g u");
  EXPECT_TRUE(list_highlighted(2));
  EXPECT_EQ(preview_line(0), " GUN 0");
  EXPECT_EQ(run("g u ENTER").path, "./patterns/GUN.LIF");
}

// The list is in the order the type-ahead searches: small letters among the
// capitals, so that every name can be reached by typing its start. A
// folder of capitals lists and searches as it always has, by bytes.
TEST_F(Browser, TypeAheadReachesEveryNameInTheOrderShown) {
  struct Search {
    const char* keys;
    int highlighted;
  };
  struct Folder {
    std::vector<const char*> names; // in the order listed
    std::vector<Search> searches;
  };
  const std::vector<Folder> folders = {
      {{"ACORN.LIF", "BA", "B[2", "B_1", "GUN.LIF", "Z"},
       {{"b", 1}, {"b a", 1}, {"b b", 2}, {"g", 4}, {"z", 5}, {"z z", 5}, {"0", 0}}},
      {{"abc", "gosperglider.rle", "hwss.cells", "HWSS.LIF", "Hwss.lif", "LWSS.LIF", "LWSS105.LIF", "puffer.lif",
        "PULSAR.LIF", "_tmp"},
       {{"p u f", 7}, {"P U L", 8}, {"h w s s", 2}, {"h w s s l", 5}, {"g o s p e r", 1}, {"l w s s 1", 6},
        {"A", 0}, {"z", 9}}},
  };
  for (const Folder& folder : folders) {
    std::filesystem::remove_all(dir_.path() / "patterns");
    dir_.make_dir("patterns");
    // Written backwards, so the directory does not list them sorted.
    for (auto name = folder.names.rbegin(); name != folder.names.rend(); ++name) add(*name, "#D x\n");
    run("");
    for (std::size_t i = 0; i < folder.names.size(); ++i)
      EXPECT_EQ(list_line(static_cast<int>(i)), folder.names[i]) << i;
    for (const Search& search : folder.searches) {
      run(search.keys);
      EXPECT_TRUE(list_highlighted(search.highlighted)) << folder.names[0] << ": " << search.keys;
    }
  }
}

TEST_F(Browser, EscapeAndOtherKeysDoNothing) {
  run("");
  const std::string opened = screen();
  for (const char* keys : {"ESC", "SPACE", "ESC ESC SPACE ."}) {
    EXPECT_EQ(run(keys).status, KEYS_USED_UP) << keys;
    EXPECT_EQ(screen(), opened) << keys;
  }
  run("RIGHT PGDN");
  const std::string scrolled = screen();
  EXPECT_EQ(run("RIGHT PGDN ESC SPACE").status, KEYS_USED_UP);
  EXPECT_EQ(screen(), scrolled);
  EXPECT_EQ(run("ESC RIGHT ESC ENTER").path, "./patterns/ACORN.LIF");
}

TEST_F(Browser, NamesAreShownInCodePage437AndOpenedByTheirOwnBytes) {
  std::filesystem::remove_all(dir_.path() / "patterns");
  dir_.make_dir("patterns");
  const std::string long_name = std::string(196, 'A') + ".LIF";
  add("\x80\xFF.LIF", pattern("BAD", 4)); // not UTF-8
  add("GL\xC3\x9C" "CK.LIF", pattern("UMLAUT", 3));
  add("B.LIF", pattern("B", 2));
  add(long_name, pattern("LONG", 1));

  // In the order of the real bytes, though "?" would sort first as shown.
  run("");
  EXPECT_EQ(list_line(0), std::string(16, 'A'));
  EXPECT_EQ(list_line(1), "B.LIF");
  EXPECT_EQ(list_line(2), "GL\x9A" "CK.LIF");
  EXPECT_EQ(list_line(3), "??.LIF");
  EXPECT_EQ(preview_line(0), " LONG 0");
  run("DOWN DOWN DOWN");
  EXPECT_EQ(preview_line(0), " BAD 0");

  struct Choice {
    const char* keys;
    std::string path;
    uint16_t count;
  };
  const Choice choices[] = {
      {"ENTER", long_name, 1},
      {"DOWN DOWN ENTER", "GL\xC3\x9C" "CK.LIF", 3},
      {"DOWN DOWN DOWN ENTER", "\x80\xFF.LIF", 4},
  };
  for (const Choice& c : choices) {
    EXPECT_EQ(run(c.keys).path, "./patterns/" + c.path) << c.keys;
    generation_begin_seeding(chromosome);
    EXPECT_EQ(run(c.keys, choose_and_load).count, c.count) << c.keys;
  }
}

TEST_F(Browser, AnEmptiedDirectoryLoadsNothingWithoutWaiting) {
  std::filesystem::remove_all(dir_.path() / "patterns");
  dir_.make_dir("patterns");
  const Outcome result = run("", choose_and_load);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.count, 0);
}

} // namespace
