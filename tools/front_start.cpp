/*
 * Carries a front end from its raw command line to the point where it can open a display. A
 * returned status tells the caller to end at once; an empty result means the directory, speed and
 * engine are in place. Help and version are answered before the directory is examined, so they
 * work even when it could not be entered. Refusals go to standard error under the front end's own
 * name.
 */
#include "tools/front_start.h"

#include "tools/front_options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int STATUS_USAGE = 2;

constexpr const char* SUMMARY =
    "TESSORA is an interactive simulator of two-dimensional cellular automata with\n"
    "fully configurable rules. The automaton lives on a grid of 200 rows by 255\n"
    "columns whose outer ring never lives. A rule is a chromosome of 256 genes,\n"
    "one for each arrangement of a cell's eight neighbours, and each gene says what\n"
    "happens to the cell in the next generation: on (alive), off (dead), keep\n"
    "(stays as it is) or flip (takes the opposite state). Conway's Life, HighLife\n"
    "and every other outer-totalistic rule are special cases; so are rules that no\n"
    "birth/survival notation can write.\n";

// Both front ends have these.
constexpr const char* SHARED_KEYS =
    "  F5 / F6           runs one step slower / faster along the ladder of --speed\n"
    "  F7                unlimited, and back to the last speed\n"
    "  F9                starts and stops a GIF recording of the graphics screen\n"
    "  F8                saves the grid as a pattern file in patterns/\n"
    "  F4                plots the population of the run so far\n";

// The texts are joined without separators of their own, so each must end its last line with a
// newline. They are passed as arguments, never as the format, so a percent sign in them prints as
// itself.
void print_help(const FrontEnd& front) {
  std::printf("usage: %s [--speed N|max] [--engine NAME] [--help] [--version] [DIR]\n\n%s\n%s\n"
              "Keys of the %s (they never reach TESSORA):\n%s%s",
              front.name, SUMMARY, FRONT_OPTIONS_HELP, front.keys.where, SHARED_KEYS,
              front.keys.keys);
  if (front.note)
    std::printf("\n%s", front.note);
}

// Returns the status so that a caller can report and leave in one statement.
int refuse(const FrontEnd& front, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", front.name, message.c_str());
  return STATUS_USAGE;
}

} // namespace

// These lines are printed directly after the shared keys, so they keep the same column layout.
const FrontKeys FRONT_WINDOW_KEYS = {
    "window",
    "  Alt+Enter or F11  full screen on and off\n"
    "  F10               4:3 aspect correction on and off\n"
    "  F12               a PNG screenshot in the working directory\n"};

const FrontKeys FRONT_TERMINAL_KEYS = {
    "terminal",
    "  Ctrl+C, Ctrl+\\    end TESSORA at once\n"
    "  Ctrl+Z            suspends it (fg brings it back)\n"};

std::optional<int> front_start(int argc, char** argv, const FrontEnd& front, int& speed) {
  FrontOptions options;
  if (auto error = front_options_parse(argc, argv, options))
    return refuse(front, *error);
  if (options.help) {
    print_help(front);
    return 0;
  }
  if (options.version) {
    std::printf("TESSORA %s\n", TESSORA_VERSION);
    return 0;
  }
  // An empty name means no directory was given, and the process stays where it is.
  if (!options.dir.empty()) {
    struct stat info;
    // stat follows symbolic links, so a link to a directory is accepted.
    if (stat(options.dir.c_str(), &info) != 0)
      return refuse(front, "cannot start in '" + options.dir + "': " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
      return refuse(front, "cannot start in '" + options.dir + "': not a directory");
    // This can still fail after the checks above, for instance when the directory exists but may
    // not be entered.
    if (chdir(options.dir.c_str()) != 0)
      return refuse(front, "cannot start in '" + options.dir + "': " + std::strerror(errno));
  }
  // Both are set last, so a refusal leaves the caller's speed and the engine in use untouched.
  speed = options.speed;
  engine_use(options.engine);
  return std::nullopt;
}
