// tessora-convert as a user runs it: the forms of a rule, rule files it
// writes, patterns between the formats, and its refusals of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "patternui/pattern_cells.h"
#include "ruletools/rule_text.h"
#include "tests/support/birth_survival_oracle.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/convert_runner.h"

namespace {

// MAP form of B3/S23. The first test uses it both as expected output and as a source, so reading
// it back must yield the B/S form again.
constexpr const char* LIFE_MAP =
    "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA";

TEST(ConvertRule, PrintsEachFormTheRuleHas) {
  TempDir dir;
  // A rule file is 256 bytes, one for each gene. Index 7 is binary 111, which is the single
  // arrangement of three that differs from the rest.
  std::string bytes(256, '\x02');
  bytes[7] = 1; // one birth on one arrangement of three: neither totalistic nor isotropic
  dir.write("ODD", bytes);
  RuleGenes odd;
  std::string problem;
  // The table below builds its strings from odd straight away, so odd must be filled first, and
  // later changes to odd do not reach the rows.
  for (std::size_t gene = 0; gene < 256; ++gene) odd[gene] = bytes[gene];
  struct Case {
    std::string source;
    std::string out;
  } cases[] = {
      {"B3/S23", std::string("B/S: B3/S23\nMAP: ") + LIFE_MAP + "\n"},
      {"'23/3'", std::string("B/S: B3/S23\nMAP: ") + LIFE_MAP + "\n"},
      {LIFE_MAP, std::string("B/S: B3/S23\nMAP: ") + LIFE_MAP + "\n"},
      {"B2-a/S12", "Hensel: B2-a/S12\nMAP: " + rule_text_map(odd) + "\n"},
      {dir.file("ODD"), "MAP: " + rule_text_map(odd) + "\n"},
  };
  // The Hensel rule's MAP is checked against Golly elsewhere; here only
  // that the printed one is what the library writes.
  ASSERT_TRUE(rule_text_read("B2-a/S12", odd, problem));
  // This row was built while odd still held the file's rule. It takes its real expectation only
  // now that odd holds B2-a/S12.
  cases[3].out = "Hensel: B2-a/S12\nMAP: " + rule_text_map(odd) + "\n";
  // Reading the Hensel rule replaced the contents of odd, so the file's bytes go back in before
  // their MAP is written.
  for (std::size_t gene = 0; gene < 256; ++gene) odd[gene] = bytes[gene];
  cases[4].out = "MAP: " + rule_text_map(odd) + "\n";
  for (const Case& c : cases) {
    // The source reaches the shell as it stands, so the quotes around '23/3' are gone before the
    // program sees it.
    const CommandResult result = run_convert("rule " + c.source);
    EXPECT_EQ(result.status, 0) << c.source;
    // Standard error is part of out, so an exact match also shows that no warning was printed.
    EXPECT_EQ(result.out, c.out) << c.source;
  }
}

TEST(ConvertRule, WritesTheRuleFileTheProgramReads) {
  TempDir dir;
  ASSERT_EQ(run_convert("rule B36/S23 -o " + dir.file("HIGH")).status, 0);
  const std::string bytes = dir.read("HIGH");
  // An assertion, because the loop below indexes all 256 bytes.
  ASSERT_EQ(bytes.size(), 256u);
  for (int gene = 0; gene < 256; ++gene)
    EXPECT_EQ(bytes[static_cast<std::size_t>(gene)], oracle_birth_survival("36", "23", gene)) << gene;
  // And back: the file gives the text it came from.
  EXPECT_EQ(run_convert("rule " + dir.file("HIGH")).out.substr(0, 17), "B/S: B36/S23\nMAP:");
  // Rule text in a file reads as it does in the program.
  dir.write("TEXT", "B3/S2-i34q\n");
  // 23 is the length of the expected text: the MAP line must be there, but its value is not
  // compared.
  EXPECT_EQ(run_convert("rule " + dir.file("TEXT")).out.substr(0, 23), "Hensel: B3/S2-i34q\nMAP:");
  EXPECT_EQ(dir.names_in("").size(), 2u); // no temporary file left
}

TEST(Convert, BadInputIsOneLineAndStatusTwoAndWritesNothing) {
  TempDir dir;
  dir.write("BAD", "B3/S2x\n");
  dir.write("TWO", "B3/S23\n# Life, and then\nB36/S23\n");
  dir.write("BAD.rle", "#C three lines\nx = 2, y = 2\no$oz!\n");
  dir.write("OLD", "old content");
  // A macrocell whose leaves the Life 1.05 reader would take for cells.
  dir.write("GUN.mc", "[M2] (golly 4.2)\n#R B3/S23\n.*$..*$***$\n");
  const std::string out = " -o " + dir.file("OLD");
  struct Case {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"rule B0/S23" + out, "tessora-convert: B0/S23: B0 cannot be held\n"},
      {"rule " + dir.file("BAD") + out, "tessora-convert: " + dir.file("BAD") + ":1: unexpected x\n"},
      {"rule " + dir.file("TWO") + out, "tessora-convert: " + dir.file("TWO") + ":3: more than one rule\n"},
      {"rule " + dir.file("NONE") + out, "tessora-convert: " + dir.file("NONE") + ": cannot open, and not rule text\n"},
      {"rule B3/S23/B" + out, "tessora-convert: B3/S23/B: cannot open, and not rule text\n"},
      {"rule B3/Sx" + out, "tessora-convert: B3/Sx: unexpected x\n"},
      {"pattern " + dir.file("BAD.rle") + out, "tessora-convert: " + dir.file("BAD.rle") + ":3: not RLE\n"},
      {"pattern " + dir.file("NONE") + out, "tessora-convert: cannot read " + dir.file("NONE") + ": No such file or directory\n"},
      {"pattern " + dir.file("GUN.mc") + out, "tessora-convert: " + dir.file("GUN.mc") + ": Golly macrocell, not read here\n"},
      {"pattern " + dir.file("OLD") + " --to gif" + out, "tessora-convert: unknown format 'gif' (rle, lif, cells or lif106)\n"},
      {"pattern " + dir.file("OLD") + " --rule B0/S" + out, "tessora-convert: B0/S: B0 cannot be held\n"},
      // A command line that is not one of the two forms.
      {"rule B3/S23 --to rle" + out, "tessora-convert: --to is for patterns only\n"},
      {"rule B3/S23 --rule B3/S23" + out, "tessora-convert: --rule is for patterns only\n"},
      {"pattern" + out, "tessora-convert: pattern needs IN\n"},
      {"-o " + dir.file("OLD"), "tessora-convert: no command: rule or pattern (see --help)\n"},
      {"cells x" + out, "tessora-convert: unknown command 'cells' (rule or pattern)\n"},
      {"rule B3/S23 B2/S" + out, "tessora-convert: unexpected argument 'B2/S' (see --help)\n"},
      {"rule B3/S23 -o", "tessora-convert: -o needs a value\n"},
  };
  for (const Case& c : cases) {
    const CommandResult result = run_convert(c.arguments);
    EXPECT_EQ(result.status, 2) << c.arguments;
    EXPECT_EQ(result.out, c.message) << c.arguments;
    EXPECT_EQ(dir.read("OLD"), "old content") << c.arguments;
  }
  EXPECT_EQ(dir.names_in("").size(), 5u);
  // An output that cannot be written: its directory is missing.
  const CommandResult result = run_convert("rule B3/S23 -o " + dir.file("no/such/dir/LIFE"));
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.out.find(": cannot write"), std::string::npos) << result.out;
}

struct PatternCase {
  const char* what;
  const char* file;
  std::string text;
};

// Runs of 1 to 12 cells, alive and dead by turns, over several rows: RLE
// tokens of every length, that fill many lines.
std::string runs_of_every_length() {
  std::string text = "#P -120 -2\n";
  for (int row = 0; row < 4; ++row) {
    std::string line;
    bool alive = true;
    for (std::size_t run = 1; line.size() + run <= 240; run = run % 12 + 1, alive = !alive) line += std::string(run, alive ? '*' : '.');
    text += line.substr(static_cast<std::size_t>(row)) + "\n";
  }
  return text;
}

std::vector<PatternCase> pattern_cases() {
  return {
      {"Life 1.05, two blocks far apart", "TWO.LIF", "#D two\n#D  blocks\n#P -120 -90\n**\n**\n#P 110 80\n.*\n*.*\n"},
      {"RLE with its position and comments", "G.rle", "#N Glider\n#O someone\n#C a comment\n#CXRLE Pos=30,20\n"
       "x = 3, y = 3\nbo$2bo$3o!\n"},
      {"plaintext", "S.cells", "!Name: spaceship\n.O..O\nO\nO...O\nOOOO\n"},
      {"Life 1.06", "P.lif", "#Life 1.06\n0 0\n1 0\n-60 40\n5 -7\n"},
      {"Life 1.05 over the whole width", "WIDE.LIF", "#P -126 0\n" + std::string(253, '*') + "\n"},
      {"Life 1.05 with runs of every length", "RUNS.LIF", runs_of_every_length()},
      {"RLE with a star in its text", "STAR.rle", "#N a*b\n#C * marks the spot\nx = 3, y = 1\n3o!\n"},
  };
}

// Moves a pattern so that its first cell's row and its leftmost column become 0. The row relies on
// the cells being listed from the top down. The column has to be searched for: the glider
// bo$2bo$3o! starts at column 1, but its last row reaches column 0.
std::vector<PatternCell> normalised(std::vector<PatternCell> cells) {
  // front() needs at least one cell.
  if (cells.empty())
    return cells;
  int16_t top = cells.front().first;
  int16_t left = cells.front().second;
  for (const auto& cell : cells) left = std::min(left, cell.second);
  for (auto& cell : cells) cell = {static_cast<int16_t>(cell.first - top), static_cast<int16_t>(cell.second - left)};
  return cells;
}

// Name, author and comments as one list without the empty ones, so that texts compare equal
// wherever a format keeps them. G.rle gives Glider, someone, a comment, and so does a file holding
// those three as plain comments. The order counts.
std::vector<std::string> all_text(const PatternText& text) {
  std::vector<std::string> lines;
  for (const std::string* head : {&text.name, &text.author})
    if (!head->empty())
      lines.push_back(*head);
  lines.insert(lines.end(), text.comments.begin(), text.comments.end());
  return lines;
}

// The live cells a written file names, counted in its text: a cell written
// twice counts twice, though reading it back would set it once.
std::size_t cells_written(const std::string& format, const std::string& text) {
  std::size_t cells = 0, run = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#' || line[0] == '!' || (format == "rle" && line[0] == 'x'))
      continue;
    if (format == "lif106") {
      ++cells;
      continue;
    }
    for (const char ch : line) {
      if (format == "rle" && ch >= '0' && ch <= '9') {
        run = run * 10 + static_cast<std::size_t>(ch - '0');
        continue;
      }
      if (ch == (format == "rle" ? 'o' : format == "lif" ? '*' : 'O'))
        cells += run == 0 ? 1 : run;
      run = 0;
    }
  }
  return cells;
}

// Each line of an RLE body holds at most 70 characters, and as many whole
// tokens as fit: the next line's first token would not.
void expect_rle_lines_filled(const std::string& text, const std::string& what) {
  std::vector<std::string> body;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#' && line[0] != 'x')
      body.push_back(line);
  for (std::size_t i = 0; i < body.size(); ++i) {
    EXPECT_LE(body[i].size(), 70u) << what << ", line " << i;
    if (i + 1 < body.size()) {
      const std::size_t token = body[i + 1].find_first_not_of("0123456789") + 1;
      EXPECT_GT(body[i].size() + token, 70u) << what << ", line " << i;
    }
  }
}

TEST(ConvertPattern, EveryFormatGoesRoundToTheSameCells) {
  TempDir dir;
  for (const PatternCase& c : pattern_cases()) {
    dir.write(c.file, c.text);
    const PatternContent original = pattern_content(dir.file(c.file));
    ASSERT_FALSE(original.cells.empty()) << c.what;
    for (const std::string to : {"rle", "lif", "cells", "lif106"}) {
      // Plaintext is told by its content, whatever the name.
      const std::string name = std::string("OUT.") + (to == "lif106" ? "lif" : to == "cells" ? "txt" : to);
      const std::string out = dir.file(name);
      const CommandResult result = run_convert("pattern " + dir.file(c.file) + " --to " + to + " -o " + out);
      ASSERT_EQ(result.status, 0) << c.what << " to " << to << ": " << result.out;
      const PatternContent converted = pattern_content(out);
      const std::string written = dir.read(name);
      EXPECT_EQ(cells_written(to, written), original.cells.size()) << c.what << " to " << to << ":\n" << written;
      if (to == "rle")
        expect_rle_lines_filled(written, c.what);
      // Plaintext has no position: its reader centres the rows.
      if (to == "cells")
        EXPECT_EQ(normalised(converted.cells), normalised(original.cells)) << c.what << " to " << to;
      else
        EXPECT_EQ(converted.cells, original.cells) << c.what << " to " << to;
      // Only RLE has places of its own for the name and author; the other
      // formats keep them as the first comment lines.
      if (to == "rle") {
        EXPECT_EQ(converted.text.name, original.text.name) << c.what;
        EXPECT_EQ(converted.text.author, original.text.author) << c.what;
        EXPECT_EQ(converted.text.comments, original.text.comments) << c.what;
      } else if (to == "cells") {
        // A "*" in a plaintext line would make the file Life 1.05, and a
        // file without text still begins with a "!" line.
        std::vector<std::string> expected = all_text(original.text);
        for (std::string& line : expected) std::replace(line.begin(), line.end(), '*', '+');
        if (expected.empty())
          expected.emplace_back();
        EXPECT_EQ(converted.format, PatternFormat::PLAINTEXT) << c.what;
        EXPECT_EQ(all_text(converted.text), expected) << c.what << " to " << to;
      } else {
        EXPECT_EQ(all_text(converted.text), all_text(original.text)) << c.what << " to " << to;
      }
      // Life 1.05 comes out as the program's own reader takes it.
      if (to == "lif") {
        EXPECT_EQ(converted.format, PatternFormat::LIFE_105) << c.what;
      }
    }
  }
}

TEST(ConvertPattern, RleByDefaultWithItsPositionAndTheRuleAsked) {
  TempDir dir;
  dir.write("G.LIF", "#D A glider.\n#P 10 -3\n.*.\n..*\n***\n");
  const CommandResult result = run_convert("pattern " + dir.file("G.LIF") + " --rule b36s23");
  EXPECT_EQ(result.status, 0);
  // Without -o the pattern goes to standard output. #P 10 -3 becomes Pos=10,-3, b36s23 is spelled
  // out as B36/S23, and dead cells at a row's end are dropped, so .*. becomes bo.
  EXPECT_EQ(result.out, "#CXRLE Pos=10,-3\n#C A glider.\nx = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n");
}

// The source's rule, as written, goes into every format that has a place
// for one, and comes back from it; --rule replaces it.
TEST(ConvertPattern, TheSourcesRuleIsKeptUnlessAnotherIsAsked) {
  TempDir dir;
  dir.write("R.rle", "x = 1, y = 1, rule = B36/S23:P253,198\no!\n");
  dir.write("R.LIF", "#D one\n#R 23/36\n#P 0 0\n*\n");
  struct Case {
    const char* arguments;
    const char* out;
  } cases[] = {
      {"R.rle", "#CXRLE Pos=0,0\nx = 1, y = 1, rule = B36/S23:P253,198\no!\n"},
      {"R.rle --to lif", "#Life 1.05\n#R B36/S23:P253,198\n#P 0 0\n*\n"},
      {"R.rle --to lif106", "#Life 1.06\n0 0\n"},
      {"R.rle --rule B3/S23", "#CXRLE Pos=0,0\nx = 1, y = 1, rule = B3/S23\no!\n"},
      {"R.LIF", "#CXRLE Pos=0,0\n#C one\nx = 1, y = 1, rule = 23/36\no!\n"},
      {"R.LIF --to lif --rule B3/S23", "#Life 1.05\n#D one\n#R B3/S23\n#P 0 0\n*\n"},
  };
  for (const Case& c : cases) {
    const CommandResult result = run_convert("pattern " + dir.file("") + c.arguments);
    EXPECT_EQ(result.status, 0) << c.arguments << ": " << result.out;
    EXPECT_EQ(result.out, c.out) << c.arguments;
  }
  for (const char* to : {"rle", "lif"}) {
    ASSERT_EQ(run_convert("pattern " + dir.file("R.rle") + " --to " + to + " -o " + dir.file("OUT")).status, 0) << to;
    EXPECT_EQ(pattern_content(dir.file("OUT")).rule, "B36/S23:P253,198") << to;
  }
}

} // namespace
