// tessora-script: runs the program on the headless backend, its keys from
// the command line and a keys file, and writes dumps of the display at the end.

#include "app/main_program.h"
#include "engine/engine_select.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"

#include <unistd.h>

#include <cerrno>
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
    "                      [--frame-raw FILE] [--screen FILE.png] [--engine NAME] [KEY ...]\n"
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
    "  --engine NAME     bits (the default) or lists: the engine that computes the\n"
    "                    generations; both give the same results\n"
    "\n"
    "Exit status: the program's own; 3 when the keys ran out while it waited for\n"
    "one; 2 for a bad command line or a dump that could not be written.\n";

struct Options {
  std::string dir;
  std::string keys_file;
  DumpPaths dumps;
  std::string engine;
  std::vector<std::string> keys;
};

// One line on standard error, as for every refusal before the program runs.
int refuse(const std::string& message) {
  std::fprintf(stderr, "tessora-script: %s\n", message.c_str());
  return STATUS_USAGE;
}

std::string* option_value(Options& options, std::string_view name) {
  if (name == "--dir") return &options.dir;
  if (name == "--keys") return &options.keys_file;
  if (name == "--text") return &options.dumps.text;
  if (name == "--frame") return &options.dumps.frame;
  if (name == "--frame-raw") return &options.dumps.frame_raw;
  if (name == "--screen") return &options.dumps.screen;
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

std::optional<std::string> read_file(const std::string& path, std::string& contents) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
    return "cannot read keys file " + path + ": " + std::strerror(errno);
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    contents.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  const int saved_errno = errno;
  std::fclose(file);
  if (failed)
    return "cannot read keys file " + path + ": " + std::strerror(saved_errno);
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

// Dumps are named from where the runner was started, not from --dir.
std::optional<std::string> anchor_dumps(DumpPaths& dumps) {
  for (std::string* path : {&dumps.text, &dumps.frame, &dumps.frame_raw, &dumps.screen}) {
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
  if (auto error = anchor_dumps(options.dumps))
    return refuse(*error);
  if (!options.dir.empty() && chdir(options.dir.c_str()) != 0)
    return refuse("cannot run in " + options.dir + ": " + std::strerror(errno));
  if (auto error = create_dumps(options.dumps))
    return refuse(*error);

  engine_use(*engine);
  HeadlessBackend backend(std::move(steps), options.dumps);
  const int status = platform_run(backend, tessora_main);
  return backend.dumps_written() ? status : STATUS_USAGE;
}
