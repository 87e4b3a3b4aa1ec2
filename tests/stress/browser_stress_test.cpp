// The pattern file browser on directories no one would keep by hand: 5,000
// files, names at the file system's length limit or not in UTF-8, a file
// that cannot be read. Driven by key scripts on the headless backend.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/patternui/browser_fixture.h"
#include "tests/support/permissions_apply.h"

namespace {

constexpr int FILE_COUNT = 5000;

// The file tells itself apart by its description and its number of cells.
std::string pattern(const std::string& tag, int cells) {
  return "#D " + tag + "\n#N\n#P 0 0\n" + std::string(static_cast<std::size_t>(cells), '*') + "\n";
}

class BrowserStress : public BrowserTest {
protected:
  // The name the list shows highlighted, or "" when none is.
  static std::string highlighted_name() {
    for (int i = 0; i < 10; ++i)
      if (list_highlighted(i))
        return list_line(i);
    return "";
  }
};

std::string numbered(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "P%04d.LIF", i);
  return name;
}

TEST_F(BrowserStress, FiveThousandFilesOpenSortedAndTypeAheadFindsAnyOfThem) {
  // Written in a scrambled order (2,003 is prime to 5,000), so the
  // directory does not hand them over sorted.
  for (int k = 0; k < FILE_COUNT; ++k) {
    const int i = k * 2003 % FILE_COUNT;
    add(numbered(i), pattern("pattern " + std::to_string(i), 1 + i % 100));
  }

  EXPECT_EQ(run("").status, HEADLESS_KEYS_EXHAUSTED);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(list_line(i), numbered(i)) << i;
  EXPECT_EQ(highlighted_name(), "P0000.LIF");
  EXPECT_EQ(preview_line(0), " pattern 0");

  struct Search {
    const char* keys;
    int found;
  };
  const Search searches[] = {
      {"p 4 3 2 1", 4321},
      {"P 4 3 2 1 ENTER", 4321},
      {"p 2 5", 2500},
      {"p 0 0 0 0 DOWN", 1},
      {"END PGDN PGDN p 4 9 9 9", 4999},
      {"p 9", FILE_COUNT - 1}, // nothing is that large: the last file
  };
  for (const Search& s : searches) {
    const Outcome o = run(s.keys);
    EXPECT_EQ(highlighted_name(), numbered(s.found)) << s.keys;
    EXPECT_EQ(preview_line(0), " pattern " + std::to_string(s.found)) << s.keys;
  }
  const Outcome chosen = run("p 4 3 2 1 ENTER", choose_and_load);
  EXPECT_EQ(chosen.status, 0);
  EXPECT_EQ(chosen.count, 1 + 4321 % 100);
}

TEST_F(BrowserStress, NamesAtTheLengthLimitOrNotInUtf8AreListedShownAndLoaded) {
  struct Name {
    std::string bytes;
    std::string shown; // the first 16 characters, in code page 437
    int cells;
  };
  // In the list's order: small letters sort among the capitals, the
  // other bytes by their values.
  const std::vector<Name> names = {
      {"caf\xE9.LIF", "caf?.LIF", 4},                            // Latin-1
      {std::string(251, 'L') + ".LIF", std::string(16, 'L'), 1}, // 255 bytes, the limit
      {"OVER\xC0\xAF.LIF", "OVER?.LIF", 2},                      // an overlong '/'
      {"SHORT\xE2\x96.LIF", "SHORT?.LIF", 3},                    // a sequence cut short
      {"\xED\xA0\x80.LIF", "?.LIF", 5},                          // a surrogate
      {"\xFF\xFE" + std::string(253, 'Z'), "??" + std::string(14, 'Z'), 6},
  };
  for (const Name& n : names) add(n.bytes, pattern("cells " + std::to_string(n.cells), n.cells));

  run("");
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(list_line(static_cast<int>(i)), names[i].shown) << i;

  std::string keys;
  for (const Name& n : names) {
    const Outcome o = run(keys + "ENTER", choose_and_load);
    EXPECT_EQ(o.status, 0) << n.shown;
    EXPECT_EQ(o.count, n.cells) << n.shown;
    EXPECT_EQ(run(keys + "ENTER").path, "./patterns/" + n.bytes) << n.shown;
    EXPECT_EQ(preview_line(0), " cells " + std::to_string(n.cells)) << n.shown;
    keys += "DOWN ";
  }
}

TEST_F(BrowserStress, AnUnreadableFilePreviewsEmptyAndLoadsNothing) {
  PermissionsApply as_a_user;
  if (!as_a_user.ok())
    GTEST_SKIP() << "running as root, and root's right to read every file could not be laid down; run the "
                    "tests as an ordinary user to check an unreadable pattern file";
  add("LOCKED.LIF", pattern("locked", 5));
  add("OPEN.LIF", pattern("open", 2));
  ASSERT_EQ(chmod((dir_.path() / "patterns/LOCKED.LIF").c_str(), 0), 0);

  run("");
  EXPECT_EQ(list_line(0), "LOCKED.LIF");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(preview_line(i), "") << i;
  const Outcome locked = run("ENTER", choose_and_load);
  EXPECT_EQ(locked.status, 0);
  EXPECT_EQ(locked.count, 0);
  EXPECT_EQ(list_index(UPDATE_LIST), 0);

  // The file after it is untouched by the failed one.
  run("DOWN");
  EXPECT_EQ(preview_line(0), " open");
  EXPECT_EQ(run("DOWN ENTER", choose_and_load).count, 2);
}

} // namespace
