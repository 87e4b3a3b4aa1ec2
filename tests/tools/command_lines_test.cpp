// Every executable's command line, read one way: --help and -h print the
// usage on standard output with status 0, --version the version, a value
// is given as --opt=value or --opt value alike, and a refusal is one line
// on standard error, "TOOL: ...", with status 2 and the control bytes of
// what it quotes escaped.
#include "tests/support/temp_dir.h"
#include "tests/support/watchdog.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Launches each built command-line program as a child process and checks its exit status and both
// output streams. run() performs one launch and returns an Outcome, tools() lists the programs to
// check with arguments each must refuse, and the tests loop over that list; the last test drives a
// shell script through the same run(). The status stays -1 unless the child exited by itself, so a
// crash never matches an expected 0 or 2.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// env: NAME=value settings for the child on top of the test's own.
Outcome run(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& env = {}) {
  TempDir dir;
  // Files rather than pipes: the child cannot block on a full pipe while the parent sits in
  // waitpid, and the two streams stay apart.
  const std::string out = dir.file("out"), err = dir.file("err");
  // Holds borrowed pointers into program and args, which outlive the call; execv needs the null
  // pointer at the end.
  std::vector<const char*> argv = {program.c_str()};
  for (const std::string& arg : args)
    argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int no_input = open("/dev/null", O_RDONLY);
    // Standard input is /dev/null, so a program that reads it sees end of file instead of waiting.
    // 127 marks a failed setup, distinct from the 0 and 2 the tests expect.
    if (out_fd < 0 || err_fd < 0 || no_input < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0 || dup2(no_input, 0) < 0)
      _exit(127);
    // Set after the fork, so the test's own environment is untouched. putenv keeps the pointer
    // itself, and env lives until execv.
    for (const std::string& setting : env)
      putenv(const_cast<char*>(setting.c_str()));
    execv(program.c_str(), const_cast<char* const*>(argv.data()));
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
    // from the test process.
    _exit(127);
  }
  Outcome result;
  int wait_status = 0;
  // A failed fork gives -1 and skips the wait; a child ended by a signal fails WIFEXITED.
  if (child > 0 && waitpid(child, &wait_status, 0) == child && WIFEXITED(wait_status))
    result.status = WEXITSTATUS(wait_status);
  result.out = dir.read("out");
  result.err = dir.read("err");
  return result;
}

struct Tool {
  const char* name;
  std::string path;
  // Needs exactly two elements, as the tests index the option at [0] and the value at [1].
  std::vector<std::string> bad_value;      // an option and a value it refuses
  // An element that is exactly "o" stands for an output path, which the test replaces.
  std::vector<std::string> quoting;        // arguments whose refusal quotes a control sequence
};

// A title change and a bell, as a hostile argument would carry them.
const std::string HOSTILE = "x\x1b]2;PWNED\x07";
// The doubled backslashes make this printable text: the single byte 0x1b becomes the four
// characters \x1b.
const std::string HOSTILE_ESCAPED = "x\\x1b]2;PWNED\\x07";

// A program whose path macro is undefined is left out. With none defined the loops would check
// nothing, hence the ASSERT_FALSE on an empty list in the first test.
std::vector<Tool> tools() {
  std::vector<Tool> all;
#ifdef TESSORA_WINDOW_PATH
  all.push_back({"tessora", TESSORA_WINDOW_PATH, {"--speed", "0"}, {"/no/such/" + HOSTILE}});
#endif
#ifdef TESSORA_TERM_PATH
  all.push_back({"tessora-term", TESSORA_TERM_PATH, {"--engine", "fast"}, {"/no/such/" + HOSTILE}});
#endif
#ifdef TESSORA_SCRIPT_PATH
  all.push_back({"tessora-script", TESSORA_SCRIPT_PATH, {"--gif-every", "0"}, {"--dir", "/no/such/" + HOSTILE}});
#endif
#ifdef TESSORA_CONVERT_PATH
  all.push_back({"tessora-convert", TESSORA_CONVERT_PATH, {"--to", "gif"}, {"rule", HOSTILE}});
#endif
#ifdef TESSORA_EXPLORE_PATH
  all.push_back({"tessora-explore", TESSORA_EXPLORE_PATH, {"--count", "0"}, {"--family", HOSTILE, "--out", "o"}});
#endif
  return all;
}

bool has_control_bytes(const std::string& line) {
  // The newline ending a message is allowed. The cast matters because iscntrl is undefined for
  // negative values, which bytes above 0x7f have where char is signed.
  return std::any_of(line.begin(), line.end(),
                     [](char ch) { return ch != '\n' && std::iscntrl(static_cast<unsigned char>(ch)); });
}

TEST(CommandLines, HelpAndVersionOnStandardOutput) {
  Watchdog watchdog;
  ASSERT_FALSE(tools().empty());
  for (const Tool& tool : tools()) {
    SCOPED_TRACE(tool.name);
    const Outcome help = run(tool.path, {"--help"});
    EXPECT_EQ(help.status, 0);
    // The space after the name stops "usage: tessora-term" from passing for tessora.
    EXPECT_TRUE(help.out.starts_with(std::string("usage: ") + tool.name + " ")) << help.out;
    EXPECT_NE(help.out.find("\n  -h, --help "), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    // -h is --help, and either is answered after arguments that are wrong.
    const Outcome short_help = run(tool.path, {"--bogus", "-h"});
    EXPECT_EQ(short_help.status, 0);
    EXPECT_EQ(short_help.out, help.out);
    const Outcome version = run(tool.path, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("TESSORA ")) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1) << version.out;
    EXPECT_EQ(version.err, "");
  }
}

TEST(CommandLines, RefusalsAreOneLineInOneWording) {
  Watchdog watchdog;
  for (const Tool& tool : tools()) {
    SCOPED_TRACE(tool.name);
    const Outcome unknown = run(tool.path, {"--bogus"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, std::string(tool.name) + ": unknown option '--bogus' (see --help)\n");
    // The option is the last argument, so nothing is left to serve as its value.
    const Outcome missing = run(tool.path, {tool.bad_value[0]});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, std::string(tool.name) + ": " + tool.bad_value[0] + " needs a value\n");
    // --opt=value is --opt value.
    const Outcome apart = run(tool.path, tool.bad_value);
    // For tessora-term this passes --engine=fast against --engine fast; both must give the same
    // message.
    const Outcome joined = run(tool.path, {tool.bad_value[0] + "=" + tool.bad_value[1]});
    EXPECT_EQ(apart.status, 2);
    EXPECT_TRUE(apart.err.starts_with(std::string(tool.name) + ": ")) << apart.err;
    EXPECT_NE(apart.err.find(tool.bad_value[1]), std::string::npos) << apart.err;
    EXPECT_EQ(std::count(apart.err.begin(), apart.err.end(), '\n'), 1) << apart.err;
    EXPECT_EQ(joined.status, apart.status);
    EXPECT_EQ(joined.err, apart.err);
  }
}

TEST(CommandLines, ControlBytesOfArgumentsAreShownEscaped) {
  Watchdog watchdog;
  TempDir dir;
  for (const Tool& tool : tools()) {
    SCOPED_TRACE(tool.name);
    std::vector<std::string> args = tool.quoting;
    // args is a copy, so the tool's own entry keeps its "o".
    for (std::string& arg : args)
      if (arg == "o")
        arg = dir.file("o");
    const Outcome refused = run(tool.path, args);
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.starts_with(std::string(tool.name) + ": ")) << refused.err;
    EXPECT_NE(refused.err.find(HOSTILE_ESCAPED), std::string::npos) << refused.err;
    // Finding the escaped form is not enough, since the raw bytes could be printed as well.
    EXPECT_FALSE(has_control_bytes(refused.err)) << refused.err;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
  }
}

// The script that starts TESSORA from the source tree answers --help
// itself, before it installs or builds anything, and names every
// variable it and the web build read.
TEST(CommandLines, RunScriptHelpBuildsNothing) {
  Watchdog watchdog;
  TempDir dir;
  const std::string scripts = std::string(TESSORA_SOURCE_DIR) + "/scripts/";
  // Points the outputs at paths that do not exist yet, so anything created there shows up in the
  // check at the end of the loop.
  const std::vector<std::string> env = {"TESSORA_BUILD=" + dir.file("build"), "TESSORA_WEB_BUILD=" + dir.file("web"),
                                        "TESSORA_DIR=" + dir.file("run")};
  for (std::vector<std::string> args : {std::vector<std::string>{"--help"}, {"--web", "-h"}}) {
    // bash takes the script as its first argument, so the path goes ahead of the options.
    args.insert(args.begin(), scripts + "run.sh");
    const Outcome help = run("/bin/bash", args, env);
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_TRUE(help.out.starts_with("usage: scripts/run.sh [--web]")) << help.out;
    EXPECT_NE(help.out.find("\n  --web "), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    std::set<std::string> variables;
    for (const char* script : {"run.sh", "build-web.sh"}) {
      std::stringstream text;
      text << std::ifstream(scripts + script).rdbuf();
      const std::string source = text.str();
      // The whole source is scanned, comments included, so a name merely mentioned there must
      // appear in the help too.
      const std::regex variable("TESSORA_[A-Z_]+");
      for (auto it = std::sregex_iterator(source.begin(), source.end(), variable); it != std::sregex_iterator(); ++it)
        variables.insert(it->str());
    }
    // If neither script could be read the set would be empty, and the loop below would pass
    // without checking a name.
    EXPECT_GE(variables.size(), 4u);
    for (const std::string& variable : variables)
      EXPECT_NE(help.out.find("\n  " + variable + " "), std::string::npos) << variable;
    for (const char* made : {"build", "web", "run"})
      EXPECT_FALSE(std::filesystem::exists(dir.file(made))) << made;
  }
}

} // namespace
