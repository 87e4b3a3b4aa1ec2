/*
 * Reads the command line into a FrontOptions and stops at the first fault, returning its message,
 * or nothing on success. The parsing loop looks each name up in a table whose rows hold the
 * function that stores the result, so a new option is mostly a new row. Values are stored as they
 * are met: a repeated option takes its last value, and after an error the options read earlier
 * remain set.
 */
#include "tools/front_options.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// Options are changed only on success.
std::optional<std::string> set_speed(FrontOptions& options, std::string_view value) {
  if (value == "max") {
    options.speed = PACE_UNLIMITED;
    return std::nullopt;
  }
  const std::string bad = "bad speed '" + std::string(value) +
                          "': give a whole number of generations a second (at least 1) or max";
  if (value.empty())
    return bad;
  // Anything past the top of the ladder is its top, however long.
  constexpr uint64_t FAR_PAST_THE_TOP = 1000000000;
  // Capping after each digit keeps the sum from overflowing: the largest intermediate is
  // 1000000000 * 10 + 9, well within 64 bits. Leading zeros are harmless, so 007 is 7.
  uint64_t speed = 0;
  // The loop runs on after the cap is reached, so a stray character late in a long number is still
  // refused, as are signs, spaces and decimal points.
  for (const char c : value) {
    if (c < '0' || c > '9')
      return bad;
    speed = std::min(speed * 10 + static_cast<uint64_t>(c - '0'), FAR_PAST_THE_TOP);
  }
  if (speed == 0)
    return bad;
  options.speed = pace_nearest(speed);
  return std::nullopt;
}

std::optional<std::string> set_engine(FrontOptions& options, std::string_view value) {
  const std::optional<EngineKind> engine = engine_kind_named(value);
  if (!engine)
    return "unknown engine '" + std::string(value) + "' (bits or lists)";
  options.engine = *engine;
  return std::nullopt;
}

// Each row fills exactly one of the two function pointers; the parser tells the kinds apart by
// whether set_value is null. ends_reading is consulted only for options without a value.
struct Option {
  std::string_view name;
  // With a value: set from it (a message when it is bad); without one: set.
  std::optional<std::string> (*set_value)(FrontOptions&, std::string_view);
  void (*set)(FrontOptions&);
  bool ends_reading;
};

constexpr Option OPTIONS[] = {
    {"--speed", set_speed, nullptr, false},
    {"--engine", set_engine, nullptr, false},
    {"--help", nullptr, [](FrontOptions& o) { o.help = true; }, true},
    {"--version", nullptr, [](FrontOptions& o) { o.version = true; }, true},
};

// Names must match in full, so --sp is unknown. The pointer leads into the static table and stays
// valid.
const Option* find_option(std::string_view name) {
  for (const Option& option : OPTIONS)
    if (option.name == name)
      return &option;
  return nullptr;
}

} // namespace

// The steps and defaults are written out by hand here, so a change to them elsewhere must be
// repeated in this text.
const char* const FRONT_OPTIONS_HELP =
    "  DIR            the working directory, holding rules/ and patterns/\n"
    "                 (default: the current directory)\n"
    "  --speed N      runs at the step nearest N generations a second of 1 2 5 10\n"
    "                 20 30 60 120 250 500 1000 2000 5000 10000; max: unlimited\n"
    "                 (default 60)\n"
    "  --engine NAME  bits (the default) or lists: the engine that computes the\n"
    "                 generations; both give the same results\n"
    "  --help         this text\n"
    "  --version      the version\n";

std::optional<std::string> front_options_parse(int argc, const char* const* argv,
                                               FrontOptions& options) {
  bool dir_given = false, options_end = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!options_end && arg == "--") {
      options_end = true;
      continue;
    }
    // A lone "-" and an empty argument count as directories too; the empty one is then refused
    // below.
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      if (dir_given)
        return "more than one directory given: '" + std::string(arg) + "'";
      if (arg.empty())
        return "the directory is an empty name";
      options.dir = arg;
      dir_given = true;
      continue;
    }
    // --name=value is read as --name value.
    std::optional<std::string_view> value;
    // Only the first equals sign splits: --speed=max gives --speed and max. In --speed= the value
    // is present but empty, so set_speed refuses it and the next argument is not consumed.
    if (const size_t equals = arg.find('='); equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
    }
    const Option* option = find_option(arg);
    if (!option)
      return "unknown option '" + std::string(arg) + "' (see --help)";
    if (!option->set_value) {
      if (value)
        return std::string(arg) + " takes no value";
      option->set(options);
      // Faults before this point have already been returned: --speed 0 --help reports the speed,
      // while --help --speed 0 succeeds.
      if (option->ends_reading)
        return std::nullopt;
      continue;
    }
    // The next argument is taken whatever it looks like, so --speed --help hands "--help" to
    // set_speed as a bad speed.
    if (!value) {
      if (i + 1 == argc)
        return std::string(arg) + " needs a value";
      value = argv[++i];
    }
    if (auto error = option->set_value(options, *value))
      return error;
  }
  return std::nullopt;
}
