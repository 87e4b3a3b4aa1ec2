/*
 * Readies the process for a front end in a fixed order: options are read, the directory is checked
 * and entered, and only then are speed and engine handed on. A returned status ends the caller at
 * once; an empty result lets it go on. In the first case speed has not been written, so the caller
 * must not read it.
 */
#include "tools/front_start.h"

#include "tools/front_options.h"

#include "platform/front/hotkeys.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr const char* SUMMARY =
    "TESSORA is an interactive simulator of two-dimensional cellular automata with\n"
    "fully configurable rules. The automaton lives on a grid of 200 rows by 255\n"
    "columns whose outer ring never lives. A rule is a chromosome of 256 genes,\n"
    "one for each arrangement of a cell's eight neighbours, and each gene says what\n"
    "happens to the cell in the next generation: on (alive), off (dead), keep\n"
    "(stays as it is) or flip (takes the opposite state). Conway's Life, HighLife\n"
    "and every other outer-totalistic rule are special cases; so are rules that no\n"
    "birth/survival notation can write.\n";

} // namespace

const FrontKeys FRONT_WINDOW_KEYS = {
    "window", WINDOW_HOTKEYS,
    "  Ctrl+wheel        zooms the picture round the pointer\n"
    "  middle drag       moves the zoomed picture (or Ctrl with the left button)\n"};

const FrontKeys FRONT_TERMINAL_KEYS = {
    "terminal", TERMINAL_HOTKEYS,
    "  Ctrl+C, Ctrl+\\    end TESSORA at once\n"
    "  Ctrl+Z            suspends it (fg brings it back)\n"};

std::optional<int> front_start(int argc, char** argv, const FrontEnd& front, int& speed) {
  FrontOptions options;
  CommandLine line = front_command_line(front.name, options);
  line.about = SUMMARY;
  // The help text has to be complete before command_line_read, which answers --help itself. A null
  // note is tested first, since it cannot be appended to a string.
  line.epilogue = std::string("Keys of the ") + front.keys.where + " (they never reach TESSORA):\n" +
                  hotkey_help(front.keys.hotkeys) + front.keys.others + (front.note ? std::string("\n") + front.note : "");
  if (const auto status = command_line_read(line, argc, argv))
    return status;
  // Empty means no operand was given, because the operand handler refuses an empty name.
  if (!options.dir.empty()) {
    struct stat info;
    if (stat(options.dir.c_str(), &info) != 0)
      return command_line_refuse(line, "cannot start in '" + options.dir + "': " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
      return command_line_refuse(line, "cannot start in '" + options.dir + "': not a directory");
    // A directory can exist and still not be enterable, for example without search permission.
    if (chdir(options.dir.c_str()) != 0)
      return command_line_refuse(line, "cannot start in '" + options.dir + "': " + std::strerror(errno));
  }
  speed = options.speed;
  engine_use(options.engine);
  return std::nullopt;
}
