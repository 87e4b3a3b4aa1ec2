// TESSORA in the browser: the program on the browser backend, in a working
// directory that the page keeps in the browser, seeded with the demo files
// built into the page. The page passes --dir DIR and, for its scripted mode,
// --keys TOKENS and --dump text|frame.

#include "app/main_program.h"
#include "app/run_screen.h"
#include "platform/front/backend.h"
#include "platform/front/command_line.h"
#include "platform/front/front_end.h"
#include "platform/front/tool_message.h"
#include "platform/headless/key_script.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_page.h"
#include "ruletools/rule_files.h"
#include "tools/web_share.h"
#include "tools/web_tools.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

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

CommandLine web_command_line(Options& options) {
  CommandLine line;
  line.tool = "tessora";
  line.synopsis = "tessora --dir DIR [--keys TOKENS] [--dump text|frame]";
  line.about = "TESSORA in the browser, as its page starts it.\n";
  const auto script = [&options]() -> WebScript& {
    if (!options.script)
      options.script.emplace();
    return *options.script;
  };
  line.options = {
      {"--dir", "DIR", "the working directory, seeded with the demo files that are missing",
       [&options](std::string_view value) -> std::optional<std::string> {
         options.dir = value;
         return std::nullopt;
       }},
      {"--keys", "TOKENS", "key tokens as tessora-script reads them, fed before the page's keys",
       [script](std::string_view value) { return key_script_parse(value, KeyScriptComments::NONE, script().steps); }},
      {"--dump", "WHAT", "text (the screen as 25 lines) or frame (the frame's bytes in hexadecimal), once the keys are used up",
       [script](std::string_view value) -> std::optional<std::string> {
         if (value == "text")
           script().dump = WebDump::TEXT;
         else if (value == "frame")
           script().dump = WebDump::FRAME;
         else
           return "dump must be text or frame, not " + std::string(value);
         return std::nullopt;
       }},
  };
  return line;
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
int refuse(const CommandLine& line, const std::string& message) {
  web_write_dump((line.tool + ": " + tool_escaped(message) + "\n").c_str());
  web_ended(COMMAND_LINE_REFUSED);
  return command_line_refuse(line, message);
}

} // namespace

// A file dropped onto the page goes into rules/ when it is a rule file,
// else into patterns/.
extern "C" EMSCRIPTEN_KEEPALIVE int web_dropped_file_is_rule(const char* bytes, int size) {
  return rule_file_recognised(std::string_view(bytes, static_cast<std::size_t>(size))) ? 1 : 0;
}

// The share links' side (web_share.h). Each answer stays valid until the
// next call of the same function.
namespace {
WebTools tools;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* web_share_rule() {
  static std::string text;
  text = share_rule_text();
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* web_share_pattern() {
  static std::string text;
  text = tools.starting_pattern().rle();
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* web_share_demo() {
  static std::string name;
  name = tools.starting_pattern().demo_name();
  return name.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* web_share_demo_rle(const char* name) {
  static std::string text;
  share_read_demo_patterns(DEMO_DIR); // a link is read before the program starts
  text = share_demo_rle(name);
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* web_share_rule_problem(const char* bytes, int size) {
  static std::string problem;
  problem = share_rule_problem(std::string(bytes, static_cast<std::size_t>(size)));
  return problem.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* web_share_rle_problem(const char* path) {
  static std::string problem;
  problem = share_rle_problem(path);
  return problem.c_str();
}

int main(int argc, char** argv) {
  Options options;
  const CommandLine line = web_command_line(options);
  const CommandReading reading = command_line_parse(line, argc, argv);
  if (reading.kind == CommandReading::REFUSED)
    return refuse(line, reading.refusal);
  if (const auto status = command_line_answer(line, reading)) {
    web_ended(*status);
    return *status;
  }
  if (options.dir.empty())
    return refuse(line, "no working directory");
  // The browser's file system starts with a mask of 0777, which would make
  // every file the program creates (a saved rule, a snapshot) unreadable.
  umask(022);
  if (auto error = seed(options.dir))
    return refuse(line, *error);
  if (chdir(options.dir.c_str()) != 0)
    return refuse(line, "cannot run in " + options.dir);
  share_read_demo_patterns(DEMO_DIR);
  platform_set_front_end(&tools, run_screen_generation);
  const int status = platform_run(*web_backend_open(std::move(options.script)), tessora_main);
  tools.finish();
  return status;
}
