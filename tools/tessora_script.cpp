// tessora-script: runs the program on the headless backend, its keys from
// the command line and a keys file, and writes dumps of the display at the end.

#include "app/main_program.h"
#include "app/run_screen.h"
#include "capture/capture_tools.h"
#include "engine/engine_select.h"
#include "platform/front/backend.h"
#include "platform/dos.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script_message.h"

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

constexpr int STATUS_USAGE = 2;

constexpr const char* USAGE =
    "usage: tessora-script [--dir DIR] [--keys FILE] [--text FILE] [--frame FILE.png]\n"
    "                      [--frame-raw FILE] [--screen FILE.png] [--gif FILE.gif]\n"
    "                      [--gif-every K] [--gif-delay CS] [--stats FILE.csv]\n"
    "                      [--plot FILE.png] [--engine NAME] [KEY ...]\n"
    "\n"
    "Runs TESSORA without a display. Keys are the KEY arguments, then the tokens\n"
    "of the keys file ('#' starts a comment there). Tokens, in any case:\n"
    "  ENTER ESC UP DOWN LEFT RIGHT PGUP PGDN SPACE BKSP TAB HOME END INS DEL\n"
    "  F1..F12 CTRL-A..CTRL-Z   named keys\n"
    "  \"text\" or 'text'          types each character\n"
    "  c                         a single character types itself\n"
    "  IDLE:N                    the next N keyboard polls find no key\n"
    "\n"
    "  --dir DIR         run in DIR (other paths stay relative to where you are)\n"
    "  --keys FILE       more key tokens\n"
    "  --text FILE       the text screen as 25 lines of UTF-8\n"
    "  --frame FILE      the 320 x 200 frame as a PNG\n"
    "  --frame-raw FILE  all 65,536 frame bytes\n"
    "  --screen FILE     a PNG of the 640 x 400 picture a window would show\n"
    "  --gif FILE        an animated GIF of the generations on the graphics screen\n"
    "  --gif-every K     only every K-th generation (default 1)\n"
    "  --gif-delay CS    each shown for CS hundredths of a second (default 4)\n"
    "  --stats FILE      generation,cells,births,deaths of every generation (CSV)\n"
    "  --plot FILE       a PNG plot of cells, births and deaths over the generations\n"
    "  --engine NAME     bits (the default) or lists: the engine that computes the\n"
    "                    generations; both give the same results\n"
    "\n"
    "Exit status: the program's own; 3 when the keys ran out while it waited for\n"
    "one; 2 for a bad command line or a dump that could not be written.\n";

struct Options {
  std::string dir;
  std::string keys_file;
  DumpPaths dumps;
  CaptureOptions capture;
  std::string gif_every;
  std::string gif_delay;
  std::string engine;
  std::vector<std::string> keys;
};

// One line on standard error, as for every refusal before the program runs.
int refuse(const std::string& message) {
  script_message(message);
  return STATUS_USAGE;
}

std::string* option_value(Options& options, std::string_view name) {
  if (name == "--dir") return &options.dir;
  if (name == "--keys") return &options.keys_file;
  if (name == "--text") return &options.dumps.text;
  if (name == "--frame") return &options.dumps.frame;
  if (name == "--frame-raw") return &options.dumps.frame_raw;
  if (name == "--screen") return &options.dumps.screen;
  if (name == "--gif") return &options.capture.gif;
  if (name == "--gif-every") return &options.gif_every;
  if (name == "--gif-delay") return &options.gif_delay;
  if (name == "--stats") return &options.capture.stats;
  if (name == "--plot") return &options.capture.plot;
  if (name == "--engine") return &options.engine;
  return nullptr;
}

// An argument longer than one character that begins with '-' is an option;
// a lone "-" is the key that types it.
bool is_option(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

std::optional<std::string> parse_arguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!is_option(arg)) {
      options.keys.emplace_back(arg);
      continue;
    }
    std::string* value = option_value(options, arg);
    if (!value)
      return "unknown option " + std::string(arg) + " (see --help)";
    if (i + 1 == argc || argv[i + 1][0] == '\0')
      return std::string(arg) + " needs a value";
    if (!value->empty())
      return std::string(arg) + " given twice";
    *value = argv[++i];
  }
  return std::nullopt;
}

// A whole number from 1 to max, or the default when not given.
std::optional<std::string> parse_count(const char* option, const std::string& text, int max,
                                       int& value) {
  if (text.empty())
    return std::nullopt;
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < 1 || number > max)
    return std::string(option) + " needs a whole number from 1 to " + std::to_string(max) +
           ", not " + text;
  value = number;
  return std::nullopt;
}

std::optional<std::string> parse_counts(Options& options) {
  if (auto error = parse_count("--gif-every", options.gif_every, 1 << 30, options.capture.gif_every))
    return error;
  return parse_count("--gif-delay", options.gif_delay, 65535, options.capture.gif_delay_cs);
}

// Far more than any script needs; a larger file is refused unread.
constexpr std::size_t KEYS_FILE_MAX = 16 * 1024 * 1024;

std::optional<std::string> read_file(const std::string& path, std::string& contents) {
  // A name that is there but no regular file is refused without an errno.
  errno = 0;
  std::FILE* file = dos_open_read(path);
  if (!file)
    return "cannot read keys file " + path + ": " + (errno ? std::strerror(errno) : "not a regular file");
  char buffer[4096];
  long got;
  while ((got = dos_read(file, buffer, sizeof buffer)) > 0 && contents.size() <= KEYS_FILE_MAX)
    contents.append(buffer, static_cast<std::size_t>(got));
  const int saved_errno = errno;
  dos_close(file);
  if (got < 0)
    return "cannot read keys file " + path + ": " + std::strerror(saved_errno);
  if (contents.size() > KEYS_FILE_MAX)
    return "keys file " + path + " is larger than 16 MB";
  return std::nullopt;
}

std::optional<std::string> read_keys(const Options& options, std::vector<ScriptStep>& steps) {
  for (const std::string& key : options.keys)
    if (auto error = key_script_parse(key, KeyScriptComments::NONE, steps))
      return error;
  if (options.keys_file.empty())
    return std::nullopt;
  std::string contents;
  if (auto error = read_file(options.keys_file, contents))
    return error;
  if (auto error = key_script_parse(contents, KeyScriptComments::ALLOWED, steps))
    return options.keys_file + ": " + *error;
  return std::nullopt;
}

// Dumps and recordings are named from where the runner was started, not
// from --dir.
std::optional<std::string> anchor_paths(DumpPaths& dumps, CaptureOptions& capture) {
  for (std::string* path : {&dumps.text, &dumps.frame, &dumps.frame_raw, &dumps.screen,
                            &capture.gif, &capture.stats, &capture.plot}) {
    if (path->empty())
      continue;
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(*path, failure);
    if (failure)
      return "cannot write " + *path + ": " + failure.message();
    *path = absolute.string();
  }
  return std::nullopt;
}

// Each dump is created now, so that a path that cannot be written stops the
// run before it begins (and no dump of an earlier run is left to be taken
// for this one's).
std::optional<std::string> create_dumps(const DumpPaths& dumps) {
  for (const std::string* path : {&dumps.text, &dumps.frame, &dumps.frame_raw, &dumps.screen}) {
    if (path->empty())
      continue;
    std::FILE* file = std::fopen(path->c_str(), "wb");
    if (!file)
      return "cannot write " + *path + ": " + std::strerror(errno);
    std::fclose(file);
  }
  return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
  // Even a refusal of the command line must not die on a closed stderr.
  platform_ignore_write_signals();
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      std::fputs(USAGE, stdout);
      return 0;
    }
  }

  Options options;
  std::vector<ScriptStep> steps;
  if (auto error = parse_arguments(argc, argv, options))
    return refuse(*error);
  const std::optional<EngineKind> engine =
      options.engine.empty() ? ENGINE_DEFAULT : engine_kind_named(options.engine);
  if (!engine)
    return refuse("unknown engine " + options.engine + " (bits or lists)");
  if (auto error = read_keys(options, steps))
    return refuse(*error);
  if (auto error = parse_counts(options))
    return refuse(*error);
  if (auto error = anchor_paths(options.dumps, options.capture))
    return refuse(*error);
  if (!options.dir.empty() && chdir(options.dir.c_str()) != 0)
    return refuse("cannot run in " + options.dir + ": " + std::strerror(errno));
  if (auto error = create_dumps(options.dumps))
    return refuse(*error);
  CaptureTools capture;
  std::string why;
  if (!capture.begin(options.capture, why))
    return refuse(why);

  engine_use(*engine);
  HeadlessBackend backend(std::move(steps), options.dumps);
  const CaptureOptions& wanted = options.capture;
  if (!wanted.gif.empty() || !wanted.stats.empty() || !wanted.plot.empty())
    platform_set_front_end(&capture, run_screen_generation);
  const int status = platform_run(backend, tessora_main);
  platform_set_front_end(nullptr, nullptr);
  const std::vector<std::string> failures = capture.finish();
  for (const std::string& failure : failures)
    script_message(failure);
  return backend.dumps_written() && failures.empty() ? status : STATUS_USAGE;
}
