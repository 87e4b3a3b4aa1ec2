// TESSORA in the browser: the program on the browser backend, in a working
// directory that the page keeps in the browser, seeded with the demo files
// built into the page. The page passes --dir DIR and, for its scripted mode,
// --keys TOKENS and --dump text|frame.

#include "app/main_program.h"
#include "platform/front/backend.h"
#include "platform/headless/key_script.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_page.h"
#include "ruletools/rule_files.h"

#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Where the build put the demo directory inside the page (TESSORA_WEB_DEMO).
constexpr const char* DEMO_DIR = TESSORA_WEB_DEMO;

struct Options {
  std::string dir;
  std::optional<WebScript> script;
};

std::optional<std::string> parse_arguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (i + 1 == argc)
      return std::string(name) + " needs a value";
    const std::string_view value = argv[++i];
    if (name == "--dir") {
      options.dir = value;
    } else if (name == "--keys") {
      if (!options.script)
        options.script.emplace();
      if (auto error = key_script_parse(value, KeyScriptComments::NONE, options.script->steps))
        return error;
    } else if (name == "--dump") {
      if (!options.script)
        options.script.emplace();
      if (value == "text")
        options.script->dump = WebDump::TEXT;
      else if (value == "frame")
        options.script->dump = WebDump::FRAME;
      else
        return "dump must be text or frame, not " + std::string(value);
    } else {
      return "unknown argument " + std::string(name);
    }
  }
  if (options.dir.empty())
    return "no working directory";
  return std::nullopt;
}

// Adds the demo files that are missing; keeps what the user saved or added.
std::optional<std::string> seed(const std::string& dir) {
  std::error_code failure;
  for (const char* sub : {"rules", "patterns"}) {
    fs::create_directories(fs::path(dir) / sub, failure);
    if (!failure)
      fs::copy(fs::path(DEMO_DIR) / sub, fs::path(dir) / sub, fs::copy_options::skip_existing | fs::copy_options::recursive,
               failure);
    if (failure)
      return "cannot set up " + dir + "/" + sub + ": " + failure.message();
  }
  return std::nullopt;
}

// One line on the page and its console, as the runner refuses a bad start.
int refuse(const std::string& message) {
  std::fprintf(stderr, "tessora: %s\n", message.c_str());
  web_write_dump(("tessora: " + message + "\n").c_str());
  web_ended(2);
  return 2;
}

} // namespace

// A file dropped onto the page goes into rules/ when it is a rule file,
// else into patterns/.
extern "C" EMSCRIPTEN_KEEPALIVE int web_dropped_file_is_rule(const char* bytes, int size) {
  return rule_file_recognised(std::string_view(bytes, static_cast<std::size_t>(size))) ? 1 : 0;
}

int main(int argc, char** argv) {
  Options options;
  if (auto error = parse_arguments(argc, argv, options))
    return refuse(*error);
  if (auto error = seed(options.dir))
    return refuse(*error);
  if (chdir(options.dir.c_str()) != 0)
    return refuse("cannot run in " + options.dir);
  return platform_run(*web_backend_open(std::move(options.script)), tessora_main);
}
