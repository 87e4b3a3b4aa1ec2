/*
 * Describes a front end's own options for a parser that runs later; building the description reads
 * no argument. The handlers hold the caller's FrontOptions by reference and write to it once the
 * command line is read. Each returns a message to refuse its value, or nothing to accept it.
 */
#include "tools/front_options.h"

#include "tools/tool_options.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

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
  uint64_t speed = 0;
  for (const char c : value) {
    if (c < '0' || c > '9')
      return bad;
    // Capping after each digit keeps the product far inside uint64_t: 99999999999 gives 999999999
    // after nine digits, then stays at 1000000000.
    speed = std::min(speed * 10 + static_cast<uint64_t>(c - '0'), FAR_PAST_THE_TOP);
  }
  // Zeros in any number, such as 000, end up here.
  if (speed == 0)
    return bad;
  options.speed = pace_nearest(speed);
  return std::nullopt;
}

std::string speed_help() {
  std::string ladder;
  for (const int step : PACE_LADDER)
    ladder += (ladder.empty() ? "" : " ") + std::to_string(step);
  return "runs at the step nearest N generations a second of " + ladder +
         "; max: unlimited (default " + std::to_string(PACE_DEFAULT) + ")";
}

} // namespace

CommandLine front_command_line(const std::string& name, FrontOptions& options) {
  CommandLine line;
  line.tool = name;
  line.synopsis = name + " [--speed N|max] [--engine NAME] [--help] [--version] [DIR]";
  line.operands = {{"DIR", "the working directory, holding rules/ and patterns/ (default: the current "
                           "directory)"}};
  line.options = {
      {"--speed", "N", speed_help(), [&options](std::string_view value) { return set_speed(options, value); }},
      engine_option(options.engine, false),
  };
  // The flag lives in the closure, which is why the lambda is mutable. A second directory is
  // refused even if it equals the first.
  line.operand = [&options, given = false](std::string_view arg) mutable -> std::optional<std::string> {
    if (given)
      return "more than one directory given: '" + std::string(arg) + "'";
    if (arg.empty())
      return "the directory is an empty name";
    options.dir = arg;
    given = true;
    return std::nullopt;
  };
  return line;
}
