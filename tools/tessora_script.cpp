// tessora-script: runs the program on the headless backend, its keys from
// the command line and a keys file, and writes dumps of the display at the end.

#include "app/main_program.h"
#include "app/run_screen.h"
#include "capture/capture_tools.h"
#include "engine/engine_select.h"
#include "platform/front/backend.h"
#include "platform/front/command_line.h"
#include "platform/dos.h"
#include "platform/file_output.h"
#include "platform/headless/headless_backend.h"
#include "platform/front/tool_message.h"
#include "tools/tool_options.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A dump or a recording that could not be written, as a bad command line.
constexpr int STATUS_NOT_WRITTEN = 2;

// Written by hand, like the option list in script_command_line: an option added there has to be
// added here too.
constexpr const char* SYNOPSIS =
    "tessora-script [--dir DIR] [--keys FILE] [--text FILE] [--frame FILE.png]\n"
    "                      [--frame-raw FILE] [--screen FILE.png] [--gif FILE.gif]\n"
    "                      [--gif-every K] [--gif-delay CS] [--stats FILE.csv]\n"
    "                      [--plot FILE.png] [--engine NAME] [KEY ...]";

constexpr const char* ABOUT =
    "Runs TESSORA without a display. Keys are the KEY arguments, then the tokens\n"
    "of the keys file ('#' starts a comment there). Tokens, in any case:\n"
    "  ENTER ESC UP DOWN LEFT RIGHT PGUP PGDN SPACE BKSP TAB HOME END INS DEL\n"
    "  F1..F12 CTRL-A..CTRL-Z   named keys\n"
    "  \"text\" or 'text'          types each character\n"
    "  c                         a single character types itself\n"
    "  IDLE:N                    the next N keyboard polls find no key\n"
    "  CLICK:X,Y RCLICK:X,Y DCLICK:X,Y DRAG:X1,Y1:X2,Y2 RDRAG:X1,Y1:X2,Y2\n"
    "  WHEEL:N@X,Y               the mouse, in the 640 x 400 picture's pixels\n";

// The 2 has to agree with STATUS_NOT_WRITTEN. The 3 is not produced in main, which passes on what
// platform_run returns.
constexpr const char* EXIT_STATUS =
    "Exit status: the program's own; 3 when the keys ran out while it waited for\n"
    "one; 2 for a bad command line or a dump that could not be written.\n";

// What the command line said, before it is checked. The two gif counts stay text until
// parse_counts puts their numbers into capture, and an empty string means not given. The keys are
// still unparsed, in the order they came.
struct Options {
  std::string dir;
  std::string keys_file;
  DumpPaths dumps;
  CaptureOptions capture;
  std::string gif_every;
  std::string gif_delay;
  EngineKind engine = ENGINE_DEFAULT;
  std::vector<std::string> keys;
};

// The handlers keep references into options, so it must outlive the returned CommandLine. Those
// for paths, counts and keys only store text; opening files and parsing numbers is left to the
// helpers below.
CommandLine script_command_line(Options& options) {
  CommandLine line;
  line.tool = "tessora-script";
  line.synopsis = SYNOPSIS;
  line.about = ABOUT;
  line.epilogue = EXIT_STATUS;
  // Builds an option whose handler stores its value in `into`. The handler outlives this call,
  // which works because `into` refers to a member of options and name points to a literal, not to
  // anything local.
  const auto path = [](const char* name, const char* value, std::string& into, const char* help) {
    return CommandOption{name, value, help,
                         [name, &into](std::string_view given) -> std::optional<std::string> {
                           // Later code reads an empty string as not given, so an explicit empty
                           // value is refused here instead of being quietly ignored.
                           if (given.empty())
                             return std::string(name) + " needs a value";
                           into = given;
                           return std::nullopt;
                         },
                         true};
  };
  line.options = {
      path("--dir", "DIR", options.dir, "run in DIR (other paths stay relative to where you are)"),
      path("--keys", "FILE", options.keys_file, "more key tokens"),
      path("--text", "FILE", options.dumps.text, "the text screen as 25 lines of UTF-8"),
      path("--frame", "FILE", options.dumps.frame, "the 320 x 200 frame as a PNG"),
      path("--frame-raw", "FILE", options.dumps.frame_raw, "all 65,536 frame bytes"),
      path("--screen", "FILE", options.dumps.screen, "a PNG of the 640 x 400 picture a window would show"),
      path("--gif", "FILE", options.capture.gif, "an animated GIF of the generations on the graphics screen"),
      path("--gif-every", "K", options.gif_every, "only every K-th generation (default 1)"),
      path("--gif-delay", "CS", options.gif_delay, "each shown for CS hundredths of a second (default 4)"),
      path("--stats", "FILE", options.capture.stats, "generation,cells,births,deaths of every generation (CSV)"),
      path("--plot", "FILE", options.capture.plot, "a PNG plot of cells, births and deaths over the generations"),
      engine_option(options.engine, true),
  };
  line.operand = [&options](std::string_view key) -> std::optional<std::string> {
    options.keys.emplace_back(key);
    return std::nullopt;
  };
  return line;
}

// A whole number from 1 to max, or the default when not given.
std::optional<std::string> parse_count(const char* option, const std::string& text, int max,
                                       int& value) {
  // Leaves value untouched, so the default must already be in it.
  if (text.empty())
    return std::nullopt;
  int number = 0;
  // from_chars skips no leading blanks and takes no plus sign. It stops at the first character
  // that does not fit, so for 12x the end falls short of the text's end and the value is refused.
  // A number too large for int comes back as an error, not as a wrapped value.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < 1 || number > max)
    return std::string(option) + " needs a whole number from 1 to " + std::to_string(max) +
           ", not " + text;
  value = number;
  return std::nullopt;
}

// Has to run before capture.begin, which is given the capture options these numbers go into. The
// first bad count ends it, so two bad ones give one message.
std::optional<std::string> parse_counts(Options& options) {
  if (auto error = parse_count("--gif-every", options.gif_every, 1 << 30, options.capture.gif_every))
    return error;
  return parse_count("--gif-delay", options.gif_delay, 65535, options.capture.gif_delay_cs);
}

// Far more than any script needs; a larger file is refused unread.
constexpr std::size_t KEYS_FILE_MAX = 16 * 1024 * 1024;

// Appends to contents, which the caller passes in empty, since the size limit counts whatever is
// already there. After a refusal contents may hold part of the file.
std::optional<std::string> read_file(const std::string& path, std::string& contents) {
  // A name that is there but no regular file is refused without an errno.
  errno = 0;
  std::FILE* file = dos_open_read(path);
  if (!file)
    return "cannot read keys file " + path + ": " + (errno ? std::strerror(errno) : "not a regular file");
  char buffer[4096];
  long got;
  // The size is tested before each append, so contents can pass the limit by at most one buffer,
  // and that excess is what the test after the loop detects. A file of exactly 16777216 bytes is
  // accepted: the next read yields nothing and the loop ends with the size still at the limit.
  while ((got = dos_read(file, buffer, sizeof buffer)) > 0 && contents.size() <= KEYS_FILE_MAX)
    contents.append(buffer, static_cast<std::size_t>(got));
  // Closing the file may change errno, so the read's error is saved first.
  const int saved_errno = errno;
  dos_close(file);
  if (got < 0)
    return "cannot read keys file " + path + ": " + std::strerror(saved_errno);
  if (contents.size() > KEYS_FILE_MAX)
    return "keys file " + path + " is larger than 16 MB";
  return std::nullopt;
}

// Collects the steps in playing order: the arguments first, then the file. It must run before main
// changes directory, because the keys file's path is relative to where the runner was started and
// is never made absolute.
std::optional<std::string> read_keys(const Options& options, std::vector<ScriptStep>& steps) {
  // With comments off, a # in a KEY argument is an ordinary character; in the keys file it starts
  // a comment.
  for (const std::string& key : options.keys)
    if (auto error = key_script_parse(key, KeyScriptComments::NONE, steps))
      return error;
  if (options.keys_file.empty())
    return std::nullopt;
  std::string contents;
  if (auto error = read_file(options.keys_file, contents))
    return error;
  // The parser does not know which file the text came from, so the name is put in front here; the
  // messages of read_file already carry it.
  if (auto error = key_script_parse(contents, KeyScriptComments::ALLOWED, steps))
    return options.keys_file + ": " + *error;
  return std::nullopt;
}

// Dumps and recordings are named from where the runner was started, not
// from --dir.
std::optional<std::string> anchor_paths(DumpPaths& dumps, CaptureOptions& capture) {
  // Pointers let each path be rewritten in place. Started in /work, out.png becomes /work/out.png,
  // which holds only if this runs before the chdir in main. Empty paths must stay empty, as that
  // marks an output nobody asked for.
  for (std::string* path : {&dumps.text, &dumps.frame, &dumps.frame_raw, &dumps.screen,
                            &capture.gif, &capture.stats, &capture.plot}) {
    if (path->empty())
      continue;
    std::error_code failure;
    // The error_code form turns a failure, such as a current directory that no longer exists, into
    // a message instead of an exception.
    const std::filesystem::path absolute = std::filesystem::absolute(*path, failure);
    if (failure)
      return "cannot write " + *path + ": " + failure.message();
    *path = absolute.string();
  }
  return std::nullopt;
}

// Each dump's path is tried now, so that one that cannot be written stops
// the run before it begins.
std::optional<std::string> check_dumps(const DumpPaths& dumps) {
  // The capture paths are not tried here; main gives them to capture.begin, whose failure also
  // refuses the run.
  for (const std::string* path : {&dumps.text, &dumps.frame, &dumps.frame_raw, &dumps.screen}) {
    if (path->empty())
      continue;
    std::string why;
    if (!file_output_check(*path, why))
      return why;
  }
  return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
  // Even a refusal of the command line must not die on a closed stderr.
  platform_ignore_write_signals();
  Options options;
  const CommandLine line = script_command_line(options);
  if (const auto status = command_line_read(line, argc, argv))
    return *status;
  const auto refuse = [&line](const std::string& message) { return command_line_refuse(line, message); };
  std::vector<ScriptStep> steps;
  if (auto error = read_keys(options, steps))
    return refuse(*error);
  if (auto error = parse_counts(options))
    return refuse(*error);
  if (auto error = anchor_paths(options.dumps, options.capture))
    return refuse(*error);
  // From here on relative paths are looked up in --dir. The keys have been read and the output
  // paths made absolute by now, so neither is affected.
  if (!options.dir.empty() && chdir(options.dir.c_str()) != 0)
    return refuse("cannot run in " + options.dir + ": " + std::strerror(errno));
  if (auto error = check_dumps(options.dumps))
    return refuse(*error);
  CaptureTools capture;
  std::string why;
  if (!capture.begin(options.capture, why))
    return refuse(why);

  engine_use(options.engine);
  // The steps are handed over to the backend and must not be used afterwards.
  HeadlessBackend backend(std::move(steps), options.dumps);
  const CaptureOptions& wanted = options.capture;
  // The capture tools are attached only when a recording, statistics or a plot was asked for.
  if (!wanted.gif.empty() || !wanted.stats.empty() || !wanted.plot.empty())
    platform_set_front_end(&capture, run_screen_generation);
  const int status = platform_run(backend, tessora_main);
  // The address of a local was registered, so it is withdrawn before capture is finished and
  // destroyed.
  platform_set_front_end(nullptr, nullptr);
  // Kept in a variable because the list is needed twice, for the messages and for the exit status.
  const std::vector<std::string> failures = capture.finish();
  for (const std::string& failure : failures)
    tool_message(line.tool, failure);
  // A failed output outranks the program's own status: if the keys ran out (3) and the GIF also
  // failed, the result is 2.
  return backend.dumps_written() && failures.empty() ? status : STATUS_NOT_WRITTEN;
}
