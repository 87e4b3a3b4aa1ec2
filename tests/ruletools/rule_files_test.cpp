/*
 * Checks how a rule is saved to and loaded from a file under rules/, as behaviour bytes or as rule
 * text, and which bytes are recognised as a rule file. A RuleFiles test sets the genes of
 * chromosome 0, then runs write_rule or read_rule as the entry of the headless platform, with the
 * file name passed through rule_name. Afterwards it looks at the exit status, the message on the
 * screen, the files left in rules/ and the genes, which keep their values across the run.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "engine/chromosome.h"
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/headless/headless_backend.h"
#include "ruletools/rule_files.h"
#include "tests/support/birth_survival_oracle.h"
#include "tests/support/conway.h"
#include "tests/support/headless_run.h"
#include "tests/support/permissions_apply.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int16_t CHROMOSOME = 0;

// Tests call this before a load with a code the file should not produce, or before a refused load
// with one that must survive, so that both a skipped gene and an unwanted change show up.
void fill(int16_t code) {
  for (int gene = 0; gene < RULE_FILE_SIZE; ++gene) chromosome_set_gene_behaviour(CHROMOSOME, gene, code);
}

class RuleFiles : public ::testing::Test {
protected:
  // here_ is built from dir_, so dir_ has to be declared first. The program opens rules/ relative
  // to the working directory, which is why the tests have to stand in the temporary one.
  RuleFiles() : here_(dir_.path()) { dir_.make_dir("rules"); }

  TempDir dir_;
  InDirectory here_;
};

// The name of the rule file a run below works on; the runs are plain
// functions because the emulated PC takes its entry as one.
const char* rule_name = "";
void write_rule() { rule_file_write(CHROMOSOME, rule_name); }
// The two calls take their arguments in opposite order: the write takes the chromosome first, the
// read takes the name first.
void read_rule() { rule_file_read(rule_name, CHROMOSOME); }

// Status 0 means the entry ran to its end; a file that cannot be opened or written ends the run
// with 1.
struct RunResult {
  int status;
  std::string message; // the first line of the console
};

RunResult run(void (*entry)(), const char* name) {
  // Only the pointer is kept, so the name has to stay alive until platform_run returns.
  rule_name = name;
  HeadlessBackend backend({}, DumpPaths{});
  const int status = platform_run(backend, entry);
  return {status, screen_line(0)};
}

TEST_F(RuleFiles, ConwaySavedAndReadBackByteForByte) {
  for (int gene = 0; gene < RULE_FILE_SIZE; ++gene) chromosome_set_gene_behaviour(CHROMOSOME, gene, conway_code(gene));
  ASSERT_EQ(run(write_rule, "LIFE").status, 0);

  const std::string bytes = dir_.read("rules/LIFE");
  ASSERT_EQ(bytes.size(), 256u);
  // Gene 0 has no live neighbour and is off (2), gene 3 has two and keeps (3), gene 7 has three
  // and turns on (1), gene 255 has eight and is off.
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[3], 3);
  EXPECT_EQ(bytes[7], 1);
  EXPECT_EQ(bytes[255], 2);
  for (int gene = 0; gene < RULE_FILE_SIZE; ++gene) EXPECT_EQ(bytes[gene], conway_code(gene)) << gene;

  // Conway's Life has no flip, so a gene the load missed would still hold one and fail below.
  fill(BEHAVIOUR_FLIP);
  ASSERT_EQ(run(read_rule, "LIFE").status, 0);
  for (int gene = 0; gene < RULE_FILE_SIZE; ++gene) {
    EXPECT_EQ(chromosome_gene_behaviour(CHROMOSOME, gene), conway_code(gene)) << gene;
  }
}

TEST_F(RuleFiles, WriteKeepsTheLowByteAndReadSignExtendsIt) {
  fill(BEHAVIOUR_OFF);
  // One byte is stored for a gene, so codes outside -128 to 127 do not come back as they were: 200
  // is stored as 0xC8 and read as 200 - 256 = -56, 0x105 comes back as 5, and -1 survives as 0xFF.
  chromosome_set_gene_behaviour(CHROMOSOME, 1, 200);
  chromosome_set_gene_behaviour(CHROMOSOME, 2, 0x105); // low byte 5
  chromosome_set_gene_behaviour(CHROMOSOME, 3, -1);
  ASSERT_EQ(run(write_rule, "ODD").status, 0);
  const std::string bytes = dir_.read("rules/ODD");
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 200);
  EXPECT_EQ(bytes[2], 5);
  EXPECT_EQ(static_cast<unsigned char>(bytes[3]), 255);

  ASSERT_EQ(run(read_rule, "ODD").status, 0);
  EXPECT_EQ(chromosome_gene_behaviour(CHROMOSOME, 1), -56);
  EXPECT_EQ(chromosome_gene_behaviour(CHROMOSOME, 2), 5);
  EXPECT_EQ(chromosome_gene_behaviour(CHROMOSOME, 3), -1);
}

TEST_F(RuleFiles, OverwritingALongerFileLeavesExactlyTheRuleAndNoTemporary) {
  // The old file is longer than a rule, so writing over its start without cutting it would leave
  // 744 old bytes behind.
  dir_.write("rules/OLD", std::string(1000, '\x04'));
  fill(BEHAVIOUR_KEEP);
  ASSERT_EQ(run(write_rule, "OLD").status, 0);
  EXPECT_EQ(dir_.read("rules/OLD"), std::string(256, '\x03'));
  EXPECT_EQ(dir_.names_in("rules"), std::vector<std::string>{"OLD"});
}

TEST_F(RuleFiles, ReadTakesBytesAsTheyAre) {
  // 300 bytes: the first 256 are the rule, holding a carriage return and a
  // byte 26 that must neither vanish nor end the data.
  std::string bytes(300, '\x09');
  // Codes 1 to 4 in turn; the 44 bytes from 256 on stay 9 and must reach no gene.
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(1 + i % 4);
  bytes[10] = 13;
  bytes[11] = 26;
  dir_.write("rules/RAW", bytes);
  fill(BEHAVIOUR_OFF);
  ASSERT_EQ(run(read_rule, "RAW").status, 0);
  for (int gene = 0; gene < RULE_FILE_SIZE; ++gene) {
    EXPECT_EQ(chromosome_gene_behaviour(CHROMOSOME, gene), bytes[gene]) << gene;
  }
}

TEST_F(RuleFiles, GenesPastTheEndOfAShortFileBecomeOff) {
  dir_.write("rules/SHORT", std::string("\x01\x03\x04", 3));
  // Starting from on shows that the load really sets genes 3 to 255 to off and does not just leave
  // them alone.
  fill(BEHAVIOUR_ON);
  ASSERT_EQ(run(read_rule, "SHORT").status, 0);
  EXPECT_EQ(chromosome_gene_behaviour(CHROMOSOME, 0), BEHAVIOUR_ON);
  EXPECT_EQ(chromosome_gene_behaviour(CHROMOSOME, 1), BEHAVIOUR_KEEP);
  EXPECT_EQ(chromosome_gene_behaviour(CHROMOSOME, 2), BEHAVIOUR_FLIP);
  for (int gene = 3; gene < RULE_FILE_SIZE; ++gene) {
    EXPECT_EQ(chromosome_gene_behaviour(CHROMOSOME, gene), BEHAVIOUR_OFF) << gene;
  }
}

TEST_F(RuleFiles, AMissingFileCannotBeOpened) {
  fill(BEHAVIOUR_ON);
  const RunResult result = run(read_rule, "NONE");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.message, "Error: Cannot Open Rule File");
  // The failed open comes before any gene is changed.
  EXPECT_EQ(chromosome_gene_behaviour(CHROMOSOME, 0), BEHAVIOUR_ON);
}

TEST_F(RuleFiles, ADirectoryInThePlaceOfTheFileFailsTheSave) {
  // The directory is not empty, and its content must still be there after the failed save.
  dir_.make_dir("rules/TAKEN/inside");
  const RunResult result = run(write_rule, "TAKEN");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.message, "Error: Cannot Open Rule File");
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "rules/TAKEN/inside"));
  EXPECT_EQ(dir_.names_in("rules"), std::vector<std::string>{"TAKEN"});
}

TEST_F(RuleFiles, AReadOnlyRulesDirectoryFailsTheSaveAndKeepsTheOldFile) {
  const std::string old_rule(256, '\x01');
  dir_.write("rules/KEEP", old_rule);
  fill(BEHAVIOUR_OFF);
  const std::filesystem::path rules = dir_.path() / "rules";
  // Declared outside the block because the checks run after as_a_user is gone.
  RunResult result{};
  {
    // Permission bits do not stop root, so without this the save would succeed when the tests run
    // as root.
    PermissionsApply as_a_user;
    if (!as_a_user.ok())
      GTEST_SKIP() << "running as root, and root's right to write anywhere could not be laid down; run the "
                      "tests as an ordinary user to check a read-only rules directory";
    ASSERT_EQ(chmod(rules.c_str(), 0555), 0);
    result = run(write_rule, "KEEP");
    // Write permission returns before the checks, so that a failing one cannot leave a directory
    // that is hard to remove.
    chmod(rules.c_str(), 0755);
  }

  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.message, "Error: Cannot Open Rule File");
  EXPECT_EQ(dir_.read("rules/KEEP"), old_rule);
  EXPECT_EQ(dir_.names_in("rules"), std::vector<std::string>{"KEEP"});
}

TEST_F(RuleFiles, ASaveThatFailsPartWayLeavesTheOldFileIntact) {
  const std::string old_rule(256, '\x01');
  dir_.write("rules/KEEP", old_rule);
  fill(BEHAVIOUR_OFF);

  // A file size limit below the rule's 256 bytes makes the write itself fail,
  // as a full disk would; the signal that the limit raises is ignored by
  // the program (it would otherwise end this test), so the save's own
  // error path runs.
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, because an ordinary process could not
  // raise it again afterwards.
  small.rlim_cur = 100;
  // The default action of SIGXFSZ ends the process, so the test gets past the save only if the
  // program itself sets the signal to be ignored.
  auto previous_handler = std::signal(SIGXFSZ, SIG_DFL);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const RunResult result = run(write_rule, "KEEP");
  // The limit holds for the whole process, so it is lifted before anything else writes a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_EQ(result.status, 1);
  // The stream may report the failure at the write or when it flushes on
  // closing; either is the write failing.
  EXPECT_TRUE(result.message == "Cannot Write Rule File" || result.message == "Cannot Close Rule File")
      << result.message;
  EXPECT_EQ(dir_.read("rules/KEEP"), old_rule);
  EXPECT_EQ(dir_.names_in("rules"), std::vector<std::string>{"KEEP"});
}

// Rule text in a rule file: the keys answer the refusal, if one comes.
RunResult run_with_keys(void (*entry)(), const char* name, const std::string& keys) {
  rule_name = name;
  const int status = run_headless(entry, keys);
  // A refusal of rule text stands on row 20, not on row 0 where the fatal errors appear.
  return {status, screen_line(20)};
}

TEST_F(RuleFiles, RuleTextIsReadAsItsRule) {
  // born and survives list the neighbour counts the text should mean. Without letters the survival
  // counts come first: 23/3 survives on 2 and 3 and is born on 3. The MAP text must give the same
  // genes as B3/S23.
  struct Case {
    const char* content;
    const char* born;
    const char* survives;
  } cases[] = {
      {"B3/S23\n", "3", "23"},           {"b36s23", "36", "23"},        {"23/3\r\n", "3", "23"},
      {"  B3678/S34678 \n", "3678", "34678"}, {"B2/S\n", "2", ""},
      {"MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA\n", "3", "23"},
      // As Golly writes rule text: comments and blank lines after the rule.
      {"B3_S23\n# Conway's Life\n\n#C more\r\n", "3", "23"}, {"\n\nB36/S23\n\n", "36", "23"},
  };
  for (const Case& c : cases) {
    dir_.write("rules/TEXT", c.content);
    // 77 is none of the four behaviours, so a gene the load leaves out cannot pass for a right
    // one.
    fill(77);
    ASSERT_EQ(run(read_rule, "TEXT").status, 0) << c.content;
    for (int gene = 0; gene < RULE_FILE_SIZE; ++gene)
      ASSERT_EQ(chromosome_gene_behaviour(CHROMOSOME, gene), oracle_birth_survival(c.born, c.survives, gene))
          << c.content << " gene " << gene;
  }
}

TEST_F(RuleFiles, RuleTextThatHoldsNoRuleIsRefusedAndTheRuleStays) {
  struct Case {
    const char* name;
    std::string content;
    const char* message;
  } cases[] = {
      {"BAD", "B0/S23\n", "Not a rule: rules/BAD:1: B0 cannot be held. Press a key"},
      {"BAD", "B3/S2x\n", "Not a rule: rules/BAD:1: unexpected x. Press a key"},
      {"BAD", "B3\n\n", "Not a rule: rules/BAD:1: no S part. Press a key"},
      {"BAD", "B" + std::string(299, '3'), "Not a rule: rules/BAD:1: too long. Press a key"},
      {"BAD", "\n \n B3/S2q\n", "Not a rule: rules/BAD:3: no such 2q. Press a key"},
      {"BAD", "B3/S23\n# Life\nB36/S23\n", "Not a rule: rules/BAD:3: more than one rule. Press a key"},
      {"BAD", "B3/S23\n\nx\n", "Not a rule: rules/BAD:3: more than one rule. Press a key"},
      {"LONGNAME", "S/B0", "Not a rule: rules/LONGNAME:1: B0 cannot be held. Press a key"},
      // The name keeps at least twelve characters; the line then starts
      // further left, so that it still ends on the row.
      {"life_with_comments", "B3/S23\x01\n", "Not a rule: rules/life_with_c~:1: unexpected character. Press a key"},
  };
  for (const Case& c : cases) {
    dir_.write(std::string("rules/") + c.name, c.content);
    fill(BEHAVIOUR_FLIP);
    // The key answers the prompt at the end of the message. Unlike a missing file, a refusal lets
    // the program go on, so the status is 0.
    const RunResult result = run_with_keys(read_rule, c.name, "X");
    EXPECT_EQ(result.status, 0) << c.content;
    // The message starts at column 24 if it fits into the 80 columns from there, which means up to
    // 56 characters. The longest one here has 67 and so starts at column 13.
    const std::size_t col = std::min<std::size_t>(24, 80 - std::strlen(c.message));
    EXPECT_EQ(result.message, std::string(col, ' ') + c.message) << c.content;
    EXPECT_EQ(console_cell(20, static_cast<int>(col)).attr, 0x4F);
    for (int gene = 0; gene < RULE_FILE_SIZE; ++gene)
      ASSERT_EQ(chromosome_gene_behaviour(CHROMOSOME, gene), BEHAVIOUR_FLIP) << c.content << " gene " << gene;
  }
}

TEST_F(RuleFiles, ByteFilesAreReadAsBeforeWhatEverTheirFirstByte) {
  // A whole rule whose bytes spell text, and short files that do not begin
  // as rule text, keep their byte meaning.
  struct Case {
    // A file of exactly 256 bytes is taken as codes even if it begins with B3/S23. MA is too short
    // to begin a MAP rule, and an empty file turns every gene off.
    std::string content;
  } cases[] = {{std::string(256, 'B')}, {"B3/S23" + std::string(250, '\x02')}, {"\x01\x03\x04"}, {"x3/S23"}, {""},
               {"MA"}};
  for (const Case& c : cases) {
    dir_.write("rules/BYTES", c.content);
    fill(77);
    ASSERT_EQ(run(read_rule, "BYTES").status, 0);
    for (int gene = 0; gene < RULE_FILE_SIZE; ++gene) {
      // Each byte is sign-extended, whether or not char is signed on the platform, and genes past
      // the end are off: for x3/S23 gene 0 is 120, the code of x, and genes 6 to 255 are off.
      const int16_t expected =
          gene < static_cast<int>(c.content.size()) ? int16_t{static_cast<signed char>(c.content[gene])} : BEHAVIOUR_OFF;
      ASSERT_EQ(chromosome_gene_behaviour(CHROMOSOME, gene), expected) << c.content << " gene " << gene;
    }
  }
}

// A file dropped onto the web page goes to rules/ only when it is one.
TEST(RuleFileRecognised, BehaviourCodesOrRuleTextThatHoldsARule) {
  struct Case {
    const char* name;
    std::string bytes;
    bool rule;
  };
  std::string conway(RULE_FILE_SIZE, '\0');
  for (int gene = 0; gene < RULE_FILE_SIZE; ++gene)
    conway[gene] = static_cast<char>(conway_code(gene));
  // Recognition is stricter than loading: a short file or an odd code loads as bytes, but here
  // codes count only as exactly 256 bytes, each from 1 to 4. Text has to parse as a rule that can
  // be held, and 6 + 249 = 255 bytes still pass while 306 do not. B3/S9 fails because a cell has
  // only eight neighbours.
  const Case cases[] = {
      {"Conway's Life", conway, true},
      {"every flip", std::string(RULE_FILE_SIZE, BEHAVIOUR_FLIP), true},
      {"one byte short", conway.substr(1), false},
      {"one byte more", conway + '\2', false},
      {"a code of none of the four", std::string(255, '\1') + '\5', false},
      {"a zero code", std::string(255, '\1') + '\0', false},
      {"birth/survival text", "B3/S23\n", true},
      {"survival-first text", "23/3", true},
      {"rule text that holds no rule", "B3/S9\n", false},
      {"birth with no neighbour", "B0/S\n", false},
      {"rule text longer than a rule file, which Load Rule refuses", "B3/S23" + std::string(300, ' '), false},
      {"rule text of 255 bytes", "B3/S23" + std::string(249, ' '), true},
      {"a pattern file", "#D a glider\n.*\n..*\n***\n", false},
      {"an RLE pattern", "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", false},
      {"a plaintext pattern", "!Name: glider\n.O.\n..O\nOOO\n", false},
      {"nothing", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rule_file_recognised(c.bytes), c.rule) << c.name;
}

} // namespace
