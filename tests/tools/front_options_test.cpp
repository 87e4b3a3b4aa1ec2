/*
 * Checks how command-line arguments become front-end settings, in three stages. The first test
 * runs argument lists through the parser and compares the refusal text or the options read. The
 * second searches the generated usage text for each pace step, engine and option. The third starts
 * a front end and looks at the engine then in use, which is state shared by the whole process: its
 * rows depend on their order, and the default engine is put back at the end.
 */
#include "tools/front_options.h"
#include "tools/front_start.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
  std::string error; // empty: read
  int speed = PACE_DEFAULT;
  bool help = false;
  bool version = false;
  std::string dir;
  // Last, and with a default, so that a row of five values leaves it out and expects
  // ENGINE_DEFAULT.
  EngineKind engine = ENGINE_DEFAULT;
};

// Takes the arguments by value, since the program name is put in front of them and the table's row
// must stay as it is. Each call starts from fresh FrontOptions, so no row sees what an earlier one
// set. The options are copied out only after the parse has filled them.
Outcome parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tessora");
  FrontOptions options;
  Outcome outcome;
  const CommandReading reading =
      command_line_parse(front_command_line("tessora", options), static_cast<int>(args.size()), args.data());
  outcome.error = reading.refusal;
  outcome.speed = options.speed;
  outcome.help = reading.kind == CommandReading::HELP;
  outcome.version = reading.kind == CommandReading::VERSION;
  outcome.dir = options.dir;
  outcome.engine = options.engine;
  return outcome;
}

TEST(FrontOptions, ArgumentsToOutcome) {
  // A speed between two steps goes to the nearer one: 3 is 1 away from 2 and 2 away from 5, so it
  // is read as 2. A number too long for an int ends at 10000 instead of overflowing or being
  // refused.
  const struct {
    std::vector<const char*> args;
    Outcome outcome;
  } cases[] = {
      {{}, {"", PACE_DEFAULT, false, false, ""}},
      {{"demo-run"}, {"", PACE_DEFAULT, false, false, "demo-run"}},
      {{"--speed", "10"}, {"", 10, false, false, ""}},
      {{"--speed=1000", "d"}, {"", 1000, false, false, "d"}},
      {{"d", "--speed", "max"}, {"", PACE_UNLIMITED, false, false, "d"}},
      {{"--speed", "45"}, {"", 60, false, false, ""}},      // rounded to the nearest step, a tie upwards
      {{"--speed", "3"}, {"", 2, false, false, ""}},
      {{"--speed", "99999999999999999999999"}, {"", 10000, false, false, ""}},
      {{"--speed", "1", "--speed", "5"}, {"", 5, false, false, ""}}, // the last one counts
      // --help, -h and --version are answered wherever they are, and then
      // nothing else is read.
      {{"--help", "--bogus"}, {"", PACE_DEFAULT, true, false, ""}},
      {{"--bogus", "--speed", "0", "-h"}, {"", PACE_DEFAULT, true, false, ""}},
      {{"--speed", "10", "--version", "x", "y"}, {"", PACE_DEFAULT, false, true, ""}},
      {{"--", "--help"}, {"", PACE_DEFAULT, false, false, "--help"}},
      {{"--version=2"}, {"--version takes no value", PACE_DEFAULT, false, false, ""}},
      {{"--", "--speed"}, {"", PACE_DEFAULT, false, false, "--speed"}}, // after --, a directory
      {{"-"}, {"", PACE_DEFAULT, false, false, "-"}},
      {{"--bogus"}, {"unknown option '--bogus' (see --help)", PACE_DEFAULT, false, false, ""}},
      {{"-s"}, {"unknown option '-s' (see --help)", PACE_DEFAULT, false, false, ""}},
      {{"--speed10"}, {"unknown option '--speed10' (see --help)", PACE_DEFAULT, false, false, ""}},
      {{"--speed"}, {"--speed needs a value", PACE_DEFAULT, false, false, ""}},
      {{"--help=yes"}, {"--help takes no value", PACE_DEFAULT, false, false, ""}},
      {{"a", "b"}, {"more than one directory given: 'b'", PACE_DEFAULT, false, false, ""}},
      {{""}, {"the directory is an empty name", PACE_DEFAULT, false, false, ""}},
      {{"--engine", "lists"}, {"", PACE_DEFAULT, false, false, "", EngineKind::LISTS}},
      {{"--engine=bits", "d"}, {"", PACE_DEFAULT, false, false, "d", EngineKind::BITS}},
      {{"--engine", "lists", "--speed", "max", "--engine", "bits"}, {"", PACE_UNLIMITED, false, false, "", EngineKind::BITS}},
      {{"--engine", "fast"}, {"unknown engine 'fast' (bits or lists)", PACE_DEFAULT, false, false, ""}},
      {{"--engine", "LISTS"}, {"unknown engine 'LISTS' (bits or lists)", PACE_DEFAULT, false, false, ""}},
      {{"--engine="}, {"unknown engine '' (bits or lists)", PACE_DEFAULT, false, false, ""}},
      {{"--engine"}, {"--engine needs a value", PACE_DEFAULT, false, false, ""}},
  };
  // Kept apart from the table because the refusal quotes the value. They cover a number below 1, a
  // sign, a fraction, words, nothing at all, the wrong case, and characters after or before the
  // digits.
  const char* const bad_speeds[] = {"0", "-5", "1.5", "fast", "", "MAX", "10x", " 10"};
  for (const auto& c : cases) {
    std::string joined;
    // The quotes tell an empty argument, shown as '', from no argument.
    for (const char* a : c.args)
      joined += std::string(" '") + a + "'";
    SCOPED_TRACE(joined);
    const Outcome got = parse(c.args);
    EXPECT_EQ(got.error, c.outcome.error);
    // After a refusal only the message is compared, so the other values in such a row are fillers
    // and promise nothing about the options.
    if (!c.outcome.error.empty())
      continue;
    EXPECT_EQ(got.speed, c.outcome.speed);
    EXPECT_EQ(got.help, c.outcome.help);
    EXPECT_EQ(got.version, c.outcome.version);
    EXPECT_EQ(got.dir, c.outcome.dir);
    EXPECT_EQ(got.engine, c.outcome.engine);
  }
  for (const char* speed : bad_speeds) {
    EXPECT_EQ(parse({"--speed", speed}).error,
              std::string("bad speed '") + speed +
                  "': give a whole number of generations a second (at least 1) or max");
  }
}

// The usage is made from the tables that hold the facts: every step of the
// pace ladder and every engine is named, and no line is wider than a
// terminal of 80 columns shows without wrapping.
TEST(FrontOptions, TheUsageNamesTheLadderAndTheEngines) {
  FrontOptions options;
  const std::string usage = command_line_usage(front_command_line("tessora-term", options));
  EXPECT_TRUE(usage.starts_with("usage: tessora-term [--speed N|max]")) << usage;
  // Each step has a space before it, so the first cannot match the tail of a longer number. The
  // search below then needs all steps in ladder order, unbroken up to the semicolon.
  std::string ladder;
  for (const int step : PACE_LADDER)
    ladder += " " + std::to_string(step);
  std::string words; // the usage with its line breaks and indents as single spaces
  std::istringstream in(usage);
  for (std::string word; in >> word;)
    words += " " + word;
  EXPECT_NE(words.find(ladder + "; max: unlimited (default " + std::to_string(PACE_DEFAULT) + ")"), std::string::npos)
      << usage;
  for (const EngineName& engine : ENGINE_NAMES)
    EXPECT_NE(usage.find(engine.name), std::string::npos) << engine.name;
  // The line break, two spaces and trailing space tie the match to the option's own entry; a
  // mention in the synopsis does not count.
  for (const char* option : {"DIR", "--speed N", "--engine NAME", "-h, --help", "--version"})
    EXPECT_NE(usage.find("\n  " + std::string(option) + " "), std::string::npos) << option;
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);)
    EXPECT_LE(line.size(), 79u) << line;
}

// The engine the command line names is the one in use once the front end
// starts; a refused command line leaves the one in use alone.
TEST(FrontStart, PutsTheNamedEngineInUse) {
  const FrontEnd front = {"tessora-test", FRONT_TERMINAL_KEYS, nullptr};
  // The rows share the engine in use and must keep this order. The refused second row expects
  // LISTS because the first row set it, and the empty third row shows that naming no engine brings
  // BITS back rather than keeping LISTS.
  const struct {
    std::vector<const char*> args;
    // Empty when the front end may go on, otherwise the exit status to end with.
    std::optional<int> status;
    EngineKind engine;
  } cases[] = {
      {{"--engine", "lists"}, std::nullopt, EngineKind::LISTS},
      {{"--engine", "fast"}, 2, EngineKind::LISTS},
      {{}, std::nullopt, EngineKind::BITS},
      {{"--engine=lists", "--speed", "max"}, std::nullopt, EngineKind::LISTS},
      {{"--engine", "bits"}, std::nullopt, EngineKind::BITS},
  };
  for (const auto& c : cases) {
    // Holds exactly argc pointers with no closing null, so only the count marks the end. They
    // point at string literals with const cast away, so the text must not be written to.
    std::vector<char*> argv = {const_cast<char*>("tessora-test")};
    for (const char* a : c.args)
      argv.push_back(const_cast<char*>(a));
    int speed = -1;
    EXPECT_EQ(front_start(static_cast<int>(argv.size()), argv.data(), front, speed), c.status);
    EXPECT_EQ(engine_in_use(), c.engine);
  }
  // Reached even after a failed row, since EXPECT_EQ does not leave the test; later tests in the
  // process would otherwise inherit the last row's engine.
  engine_use(ENGINE_DEFAULT);
}

} // namespace
