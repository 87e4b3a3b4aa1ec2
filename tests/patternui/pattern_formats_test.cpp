// The RLE, plaintext and Life 1.06 readers, through the loader and the
// preview, on small files.
#include "patternui/pattern_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/grid.h"
#include "engine/lists.h"
#include "patternui/pattern_file.h"
#include "ruletools/birth_survival.h"
#include "screen/items.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;

// One file with what the format scan, the load and the preview must each give for it. The texts in
// lines are compared for formats other than LIFE_105.
struct FormatCase {
  const char* what;
  const char* file;
  std::string text;
  PatternFormat format;
  std::vector<Cell> cells;         // sorted
  std::vector<std::string> lines;  // the preview before its empty lines
};

std::vector<FormatCase> cases() {
  const auto F = PatternFormat::RLE;
  const auto P = PatternFormat::PLAINTEXT;
  const auto L = PatternFormat::LIFE_106;
  const auto D = PatternFormat::LIFE_105;
  const auto X = PatternFormat::FOREIGN;
  const std::vector<Cell> glider = {{99, 127}, {100, 128}, {101, 126}, {101, 127}, {101, 128}};
  std::vector<Cell> wide;
  for (int16_t col = 1; col <= 253; ++col) wide.emplace_back(100, col);
  const std::vector<Cell> right_half(wide.begin() + 126, wide.end());
  // Lines far beyond the grid and the reader's first blocks.
  std::string far_tail;
  for (int i = 0; i < 20000; ++i) far_tail += "bo$\n";
  return {
      // RLE
      // Every gene of the rule in force is off here.
      {"RLE glider, centred", "G.rle", "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", F, glider,
       {"rule B3/S23, not the current rule"}},
      {"RLE rule with a grid suffix", "G.rle", "x=3,y=3,rule=B36/S23:P253,198 \nbo$2bo$3o!\n", F, glider,
       {"rule B36/S23:P253,198, not the current rule"}},
      {"RLE name, author and comments, name first", "G", "#C made by hand\n#O someone\n#c second\n#N Glider\n"
       "x = 3, y = 3\nbo$2bo$\n3o!\nignored after the end\n", F, glider,
       {" Glider", " someone", " made by hand", " second"}},
      {"RLE without blanks in the header", "G", "x=3,y=3\nbo$2bo$3o!", F, glider, {}},
      {"RLE position from #CXRLE", "G", "#CXRLE Pos=10,-5 Gen=3\nx = 3, y = 3\nbo$2bo$3o!\n", F,
       {{95, 138}, {96, 139}, {97, 137}, {97, 138}, {97, 139}}, {}},
      {"RLE runs and row ends with counts", "G", "x = 5, y = 3\n5o2$2b.o!\n", F,
       {{99, 125}, {99, 126}, {99, 127}, {99, 128}, {99, 129}, {101, 128}}, {}},
      {"RLE states above one shown alive", "G", "x = 4, y = 1, rule = Gens\nA.pBb!\n", F, {{100, 125}, {100, 127}},
       {"rule Gens, not the current rule", "more than two states: every state but 0 shown alive"}},
      {"RLE states yA to yO are two letters, shown alive", "G", "x = 4, y = 1, rule = Gens\nyA.yOA!\n", F,
       {{100, 125}, {100, 127}, {100, 128}}, {"rule Gens, not the current rule", "more than two states: every state but 0 shown alive"}},
      {"RLE wider than the grid is cut", "G", "x = 300, y = 1\n300o!\n", F, wide,
       {"pattern 300 x 1: cut to the grid"}},
      {"RLE with an enormous run is cut, not walked", "G", "x = 1, y = 1\n999999999999999999999999o!\n", F,
       right_half, {"pattern 1099511627776 x 1: cut to the grid"}},
      {"RLE that goes wrong keeps what came before", "G", "#C a gun\nx = 2, y = 2\no$\nozo\n", F,
       {{99, 126}, {100, 126}}, {" a gun", "line 4: not RLE, rest ignored"}},
      {"RLE runs continue across a long line", "G", "x = 161, y = 1\n" + std::string(160, 'b') + "o!\n", F,
       {{100, 207}}, {}},
      {"RLE with a header longer than a line piece", "G", "x = 3, y = 3, rule = " + std::string(200, 'B') + "\nbo$2bo$3o!\n", F,
       glider, {"rule " + std::string(121, 'B') + "~, not the current rule"}},
      {"RLE with a * is Life 1.05", "G.rle", "x = 1, y = 1\n*\n", D, {{101, 127}}, {}},
      {"RLE with a * in its rule is Life 1.05", "G", "x = 1, y = 1, rule = B3/S23*\no!\n", D, {{100, 154}}, {}},
      {"RLE with a * far after its end is Life 1.05", "G.rle", "x = 3, y = 1\n3o!\n" + far_tail + "*\n", D, {}, {}},
      {"RLE with a long tail and no * stays RLE", "G.rle", "x = 3, y = 1\n3o!\n" + far_tail, F,
       {{100, 126}, {100, 127}, {100, 128}}, {}},
      {"a * in the second piece of a long # line is Life 1.05", "G",
       "#C" + std::string(147, '-') + "a*\nx = 1, y = 1\no!\n", D, {{100, 128}}, {}},
      {"RLE after a # line longer than a piece", "G", "#C " + std::string(200, '-') + "\nx = 3, y = 3\nbo$2bo$3o!\n", F,
       glider, {" " + std::string(146, '-')}},
      {"RLE after a # line of exactly a piece", "G", "#C" + std::string(147, '-') + "\nx = 3, y = 3\nbo$2bo$3o!\n", F,
       glider, {std::string(147, '-')}},
      {"RLE with a zero byte in a row", "G", "x = 3, y = 1\no\0oo!\n"s, F, {{100, 126}},
       {"line 2: not RLE, rest ignored"}},
      // Plaintext
      {"plaintext by its ! line", "G", "!Name: Glider\n!\n.O.\n..O\nOOO\n", P, glider, {"Name: Glider", ""}},
      {"plaintext by its name", "S.cells", ".O\nO.\n", P, {{99, 127}, {100, 126}}, {}},
      {"plaintext by its name in capitals", "U.CELLS", ".O\nO.\n", P, {{99, 127}, {100, 126}}, {}},
      {"plaintext with a bad line", "S", "!x\nO.\nOxO\n", P, {{100, 126}, {101, 126}},
       {"x", "line 3: not plaintext, rest ignored"}},
      {"plaintext with a * is Life 1.05", "S.cells", "!\n*\n", D, {{101, 127}}, {}},
      {"plaintext rows longer than a piece", "S", "!\n" + std::string(199, '.') + "O\n", P, {{100, 226}}, {}},
      // Life 1.06
      {"Life 1.06 cells from the centre", "P.lif", "#Life 1.06\n0 0\n-1 2\n  3   -4  \n", L,
       {{96, 130}, {100, 127}, {102, 126}}, {}},
      {"Life 1.06 stops at a bad line", "P", "#Life 1.06\n#D a puffer\n0 0\nfoo\n1 1\n", L, {{100, 127}},
       {" a puffer", "line 4: not Life 1.06, rest ignored"}},
      {"Life 1.06 with text after a cell is a bad line", "P", "#Life 1.06\n0 0\n1 1 junk\n2 2\n", L, {{100, 127}},
       {"line 3: not Life 1.06, rest ignored"}},
      {"Life 1.06 off the grid is cut", "P", "#Life 1.06\n500 0\n0 0\n99999999999999999999999 5\n", L,
       {{100, 127}}, {"pattern 1099511627777 x 6: cut to the grid"}},
      {"Life 1.06 with a zero byte", "P", "#Life 1.06\n0 0\n1 1\0\n2 2\n"s, L, {{100, 127}},
       {"line 3: not Life 1.06, rest ignored"}},
      // Formats read elsewhere are named, unless a Life 1.05 reader finds cells.
      {"Golly macrocell", "M.mc", "[M2] (golly 4.2)\n#R B3/S23\n$$..$$\n4 0 0 0 1\n", X, {},
       {"Golly macrocell: not read here"}},
      {"Golly rule file", "R.rule", "@RULE Foo\n@TABLE\nn_states:2\n", X, {}, {"Golly rule file: not read here"}},
      {"MCell pattern, its #D lines kept", "M.mcl", "#MCell 4.20\n#GAME Life\n#D a row\n#L 3A\n", X, {},
       {" a row", "MCell pattern: not read here"}},
      {"PNG picture", "P.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, X, {}, {"PNG picture: not read here"}},
      {"a macrocell with a * on a cell line is Life 1.05", "M.mc", "[M2]\n.*$..*$***$\n", D,
       {{101, 128}, {101, 132}, {101, 134}, {101, 135}, {101, 136}}, {}},
      // Everything else stays Life 1.05.
      {"Life 1.05", "G.LIF", "#Life 1.05\n#D Glider\n#N\n#P -1 -1\n.*.\n..*\n***\n", D, glider, {" Glider"}},
      {"an RLE header below a cell line is Life 1.05", "G", "..\nx = 1, y = 1\no!\n", D, {}, {}},
  };
}

// Files the browser meets have mostly been there for a while: such a file's
// format is remembered, and must stay the same until the file changes.
void make_old(const std::string& path) {
  // Call this after the file's content is written, because writing sets a new modification time.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
}

// GoogleTest builds a new fixture for each test, so files do not carry over between tests. Within
// one test the cases share this directory and often the same file name.
class PatternFormats : public EngineTest {
protected:
  TempDir dir_;
};

// Most cases overwrite the file "G", so this also checks that an answer for the earlier content is
// not given for the new one.
TEST_F(PatternFormats, EachFileLoadsAndPreviewsByItsFormat) {
  for (FormatCase c : cases()) {
    dir_.write(c.file, c.text);
    const std::string path = (dir_.path() / c.file).string();
    EXPECT_EQ(pattern_format_of(path), c.format) << c.what;

    // Seeding and a fresh update list come before the load, so that listed() can be compared with
    // this file's cells alone.
    generation_begin_seeding(chromosome);
    list_start_new_list(UPDATE_LIST);
    const uint16_t count = PatternFile().load(path);
    std::vector<Cell> cells = listed();
    EXPECT_EQ(count, cells.size()) << c.what;
    // The readers list cells in the order they meet them, and Life 1.06 may give them in any
    // order, so both sides are compared sorted.
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, c.cells) << c.what;
    // The list and the grid have to agree: a listed cell must also be marked CELL_NEXT on the
    // grid.
    for (auto [row, col] : cells) EXPECT_EQ(grid_cell_byte(row, col), CELL_NEXT) << c.what;

    ItemArray lines;
    PatternFile().read_description(lines, path);
    ASSERT_EQ(lines.count(), DESCRIPTION_LINES) << c.what;
    // For Life 1.05 the number of preview lines is checked, but not their texts.
    if (c.format == PatternFormat::LIFE_105)
      continue;
    // Pads the expectation with empty strings, since a preview has DESCRIPTION_LINES entries
    // however little the file says. This is why the loop takes its case by copy.
    c.lines.resize(DESCRIPTION_LINES);
    for (int i = 0; i < DESCRIPTION_LINES; ++i)
      EXPECT_EQ(lines.at(i).text(), c.lines[static_cast<std::size_t>(i)]) << c.what << ", line " << i;
    grid_clear();
  }
}

// A pattern's rule is shown with whether it is the one in force, whatever
// its spelling; loading leaves the rule in force as it was.
TEST_F(PatternFormats, ThePreviewSaysWhetherTheFilesRuleIsInForce) {
  rule_genes_store(chromosome, rule_totalistic_genes("3", "23"));
  const struct {
    const char* rule;
    const char* line;
  } cases[] = {
      {"B3/S23", "rule B3/S23"},
      {"b3s23:T100,100", "rule b3s23:T100,100"},
      {"23/3", "rule 23/3"},
      {"B36/S23", "rule B36/S23, not the current rule"},
      {"B3/S23History", "rule B3/S23History, not the current rule"},
  };
  for (const auto& c : cases) {
    dir_.write("G.rle", std::string("#N Glider\nx = 3, y = 3, rule = ") + c.rule + "\nbo$2bo$3o!\n");
    ItemArray lines;
    PatternFile().read_description(lines, (dir_.path() / "G.rle").string());
    EXPECT_EQ(lines.at(0).text(), std::string(" Glider")) << c.rule;
    EXPECT_EQ(lines.at(1).text(), std::string(c.line)) << c.rule;
    PatternFile().load((dir_.path() / "G.rle").string());
    EXPECT_EQ(chromosome_gene_behaviour(chromosome, 0x3F), BEHAVIOUR_OFF) << c.rule; // six neighbours: B6 not taken over
  }
}

// A cell listed again is one cell, as in every other format, so repeats
// can neither raise the count nor fill the update list before the cells
// after them.
TEST_F(PatternFormats, Life106RepeatsAreOneCell) {
  std::string text = "#Life 1.06\n";
  for (int i = 0; i <= LIST_CAPACITY; ++i) text += "0 0\n";
  text += "1 1\n0 0\n";
  dir_.write("MANY", text);
  EXPECT_EQ(PatternFile().load((dir_.path() / "MANY").string()), 2);
  EXPECT_EQ(list_index(UPDATE_LIST), 2);
  EXPECT_NE(grid_cell_byte(101, 128), 0);
}

TEST_F(PatternFormats, ThePreviewKeepsItsNotesWhenCommentsOverflow) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "#C comment " + std::to_string(i) + "\n";
  text += "#N name\nx = 300, y = 1\n300oz\n";
  dir_.write("LONG.rle", text);
  ItemArray lines;
  PatternFile().read_description(lines, (dir_.path() / "LONG.rle").string());
  ASSERT_EQ(lines.count(), DESCRIPTION_LINES);
  EXPECT_STREQ(lines.at(0).text(), " name");
  EXPECT_STREQ(lines.at(1).text(), " comment 0");
  EXPECT_STREQ(lines.at(22).text(), " comment 21");
  EXPECT_STREQ(lines.at(23).text(), "pattern 300 x 1: cut to the grid");
  EXPECT_STREQ(lines.at(24).text(), "line 43: not RLE, rest ignored");
}

// Read at one key and the next, the format and preview of an old file are
// remembered: the second answers must be those the first reading gave.
TEST_F(PatternFormats, AnOldFileKeepsTheFormatItsScanGave) {
  for (FormatCase c : cases()) {
    dir_.write(c.file, c.text);
    const std::string path = (dir_.path() / c.file).string();
    make_old(path);
    c.lines.resize(DESCRIPTION_LINES);
    for (int key = 0; key < 2; ++key) {
      EXPECT_EQ(pattern_format_of(path), c.format) << c.what;
      ItemArray lines;
      PatternFile().read_description(lines, path);
      if (c.format == PatternFormat::LIFE_105)
        continue;
      for (int i = 0; i < DESCRIPTION_LINES; ++i)
        EXPECT_EQ(lines.at(i).text(), c.lines[static_cast<std::size_t>(i)]) << c.what << ", key " << key;
    }
  }
  // The demo files, each by its own name and as an old file of the same
  // content under a name of its own.
  const std::pair<const char*, PatternFormat> demo[] = {
      {"GLIDER.LIF", PatternFormat::LIFE_105}, {"GUN.LIF", PatternFormat::LIFE_105}, {"gun.rle", PatternFormat::RLE},
      {"hwss.cells", PatternFormat::PLAINTEXT}, {"puffer.lif", PatternFormat::LIFE_106}};
  for (const auto& [name, format] : demo) {
    const std::filesystem::path source = std::filesystem::path(TESSORA_DEMO_PATTERNS) / name;
    const std::filesystem::path old = dir_.path() / "old" / name;
    std::filesystem::create_directories(old.parent_path());
    std::filesystem::copy_file(source, old);
    make_old(old.string());
    EXPECT_EQ(pattern_format_of(source.string()), format) << name;
    for (int key = 0; key < 2; ++key) EXPECT_EQ(pattern_format_of(old.string()), format) << name << ", key " << key;
  }
}

// The bytes this process has read from files and pipes so far.
long long bytes_read() {
  std::ifstream io("/proc/self/io");
  std::string field;
  long long value = 0;
  while (io >> field >> value)
    if (field == "rchar:")
      return value;
  return -1;
}

// The preview is shown again at every key. Of an old file, the body its
// notes need is read at the first key only; what the notes say of the rule
// in force follows that rule, and a change to the file, even one that keeps
// its size and modification time, is read afresh.
TEST_F(PatternFormats, AnOldFilesBodyIsReadForThePreviewOnce) {
  std::string text = "#N big\nx = 3, y = 250000, rule = B3/S23\n";
  for (int row = 0; row < 250000; ++row) text += "3o$\n";
  text += "!\n";
  dir_.write("BIG.rle", text);
  const std::string path = (dir_.path() / "BIG.rle").string();
  make_old(path);
  const auto preview = [&] {
    ItemArray lines;
    PatternFile().read_description(lines, path);
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i) texts.emplace_back(lines.at(i).text());
    return texts;
  };
  const std::vector<std::string> first = {" big", "rule B3/S23, not the current rule",
                                          "pattern 3 x 250000: cut to the grid", ""};
  ASSERT_EQ(preview(), first);
  const long long before = bytes_read();
  ASSERT_GE(before, 0) << "no /proc/self/io";
  for (int key = 0; key < 3; ++key) EXPECT_EQ(preview(), first) << "key " << key;
  EXPECT_LT(bytes_read() - before, static_cast<long long>(text.size())) << "the body was read again";

  rule_genes_store(chromosome, rule_totalistic_genes("3", "23"));
  EXPECT_EQ(preview()[1], "rule B3/S23");

  const auto modified = std::filesystem::last_write_time(path);
  // The 3o of the pattern's row 100,000 (line 100,003) becomes a bad 3z.
  text[40 + 4 * 100000 + 1] = 'z';
  dir_.write("BIG.rle", text);
  std::filesystem::last_write_time(path, modified);
  const std::vector<std::string> changed = {" big", "rule B3/S23", "pattern 3 x 100000: cut to the grid",
                                            "line 100003: not RLE, rest ignored"};
  EXPECT_EQ(preview(), changed);
}

// The file under the cursor changes on disk between two keys, keeping its
// size: the preview and the load after the second key must see the new
// content, however new or old the file was.
TEST_F(PatternFormats, AFileChangedBetweenKeysGivesItsNewFormat) {
  const std::string rle = "x = 3, y = 1\n3o!\n" + std::string(5000, '.') + "\n";
  std::string starred = rle;
  // Replaces the last dot, just before the final line feed. The size stays the same, and the *
  // that decides the format is found only by reading to the end of the file.
  starred[starred.size() - 2] = '*';
  // The three ways differ in what gives the change away: a fresh file written twice, an old file
  // that gets a new modification time, and an old file swapped for another with equal size and
  // time.
  enum class Change { AT_ONCE, OLD_FILE_WRITTEN, OLD_FILE_REPLACED_BY_ONE_AS_OLD };
  const std::string path = (dir_.path() / "F.rle").string();
  const std::string other = (dir_.path() / "other.rle").string();
  for (const Change change : {Change::AT_ONCE, Change::OLD_FILE_WRITTEN, Change::OLD_FILE_REPLACED_BY_ONE_AS_OLD}) {
    for (const bool star_added : {true, false}) {
      const std::string& before = star_added ? rle : starred;
      const std::string& after = star_added ? starred : rle;
      const PatternFormat expected = star_added ? PatternFormat::LIFE_105 : PatternFormat::RLE;
      const std::string what = "change " + std::to_string(static_cast<int>(change)) + (star_added ? ", * added" : ", * taken out");
      dir_.write("F.rle", before);
      if (change != Change::AT_ONCE)
        make_old(path);
      ItemArray lines;
      PatternFile().read_description(lines, path);
      // Makes sure that the first key really saw the other format. Otherwise the check after the
      // change could pass without anything having changed.
      ASSERT_NE(pattern_format_of(path), expected) << what;

      if (change == Change::OLD_FILE_REPLACED_BY_ONE_AS_OLD) {
        // Same size and the same modification time: only the file differs.
        dir_.write("other.rle", after);
        // The time has to be copied before the rename, while path still names the old file.
        std::filesystem::last_write_time(other, std::filesystem::last_write_time(path));
        std::filesystem::rename(other, path);
      } else {
        dir_.write("F.rle", after);
      }
      // A different size would give the change away by itself and make the test too easy.
      ASSERT_EQ(std::filesystem::file_size(path), before.size()) << what;
      lines.flush();
      PatternFile().read_description(lines, path);
      EXPECT_EQ(pattern_format_of(path), expected) << what;
      generation_begin_seeding(chromosome);
      list_start_new_list(UPDATE_LIST);
      // The RLE content gives the three cells of 3o. In the starred one the 5000-character line is
      // read in pieces of 149, so the * is at index 82 of the 34th piece, which is column 127 + 82
      // = 209 and still on the grid.
      EXPECT_EQ(PatternFile().load(path), star_added ? 1 : 3) << what;
      grid_clear();
    }
  }
}

} // namespace
