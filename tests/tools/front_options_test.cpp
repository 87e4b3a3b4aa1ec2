/*
 * Checks how command-line arguments become front-end options and how a named engine is put in use
 * at start-up. The first test sends each argument list through front_options_parse, gathers the
 * options and any error into one value and compares that with a table row; a refused list is
 * judged by its message alone. The second test calls front_start for a series of command lines
 * that act on one shared engine setting, so the order of its rows matters.
 */
#include "tools/front_options.h"
#include "tools/front_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Serves as both the expected and the actual result. A table row that leaves out the last member
// gets ENGINE_DEFAULT, so rows without an engine still check that none was chosen.
struct Outcome {
  std::string error; // empty: read
  int speed = PACE_DEFAULT;
  bool help = false;
  bool version = false;
  std::string dir;
  EngineKind engine = ENGINE_DEFAULT;
};

// Takes the list by value because it puts a program name in front, giving the parser the shape of
// main's argv: {"d"} goes in with a count of 2.
Outcome parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tessora");
  FrontOptions options;
  Outcome outcome;
  if (auto error = front_options_parse(static_cast<int>(args.size()), args.data(), options))
    outcome.error = *error;
  outcome.speed = options.speed;
  outcome.help = options.help;
  outcome.version = options.version;
  outcome.dir = options.dir;
  outcome.engine = options.engine;
  return outcome;
}

TEST(FrontOptions, ArgumentsToOutcome) {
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
      {{"--help", "--bogus"}, {"", PACE_DEFAULT, true, false, ""}}, // --help ends the reading
      {{"--version"}, {"", PACE_DEFAULT, false, true, ""}},
      {{"--", "--speed"}, {"", PACE_DEFAULT, false, false, "--speed"}}, // after --, a directory
      {{"-"}, {"", PACE_DEFAULT, false, false, "-"}},
      {{"--bogus"}, {"unknown option '--bogus' (see --help)", PACE_DEFAULT, false, false, ""}},
      {{"-h"}, {"unknown option '-h' (see --help)", PACE_DEFAULT, false, false, ""}},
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
  // Near misses of good values: "MAX" shows that case counts, "10x" and " 10" that the whole text
  // has to be the number. A number that is merely too large is not among them, as the table above
  // expects 10000 for it.
  const char* const bad_speeds[] = {"0", "-5", "1.5", "fast", "", "MAX", "10x", " 10"};
  for (const auto& c : cases) {
    std::string joined;
    for (const char* a : c.args)
      joined += std::string(" '") + a + "'";
    SCOPED_TRACE(joined);
    const Outcome got = parse(c.args);
    EXPECT_EQ(got.error, c.outcome.error);
    // The other members of a refused row promise nothing about the options.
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

// The engine the command line names is the one in use once the front end
// starts; a refused command line leaves the one in use alone.
TEST(FrontStart, PutsTheNamedEngineInUse) {
  const FrontEnd front = {"tessora-test", FRONT_TERMINAL_KEYS, nullptr};
  // The rows build on each other: "fast" is refused with status 2 and must still find LISTS from
  // the row before, and the empty command line must then bring BITS back.
  const struct {
    std::vector<const char*> args;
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
    std::vector<char*> argv = {const_cast<char*>("tessora-test")};
    for (const char* a : c.args)
      argv.push_back(const_cast<char*>(a));
    int speed = -1;
    EXPECT_EQ(front_start(static_cast<int>(argv.size()), argv.data(), front, speed), c.status);
    EXPECT_EQ(engine_in_use(), c.engine);
  }
  // The setting outlives this test, so tests that run later in the same process would otherwise
  // start with the last row's engine.
  engine_use(ENGINE_DEFAULT);
}

} // namespace
