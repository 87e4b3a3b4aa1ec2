// The tessora-script binary, run as a user runs it, on the whole program.
#include "tests/support/cleanup_guard.h"
#include "tests/support/exec_words.h"
#include "tests/support/temp_dir.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened reads as empty text, so a dump that was never written fails the
// check on its content.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the file is complete before a
  // child process reads it.
  std::ofstream(path, std::ios::binary) << text;
}

// A last line without a newline still counts, and a final newline adds no empty line: "a\nb" gives
// two lines, "a\n" one. For the unclosed line `end` is npos, and substr cuts the oversized length
// at the end of the text.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The text dump as the program left it: 25 lines of 80 cells, and the line
// that holds `wanted`.
std::string line_with(const std::string& dump, const std::string& wanted) {
  const std::vector<std::string> lines = lines_of(dump);
  // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns void.
  EXPECT_EQ(lines.size(), 25u);
  // Stops at the first match, so the widths are checked only up to that line. Callers that ignore
  // the result still get these checks.
  for (const std::string& line : lines) {
    EXPECT_EQ(line.size(), 80u) << line;
    if (line.find(wanted) != std::string::npos)
      return line;
  }
  ADD_FAILURE() << "no line holds \"" << wanted << "\" in\n" << dump;
  return "";
}

struct ScriptRun {
  int status;
  std::string out, err;
};

// Runs the binary in `cwd` with these arguments; its output goes to files
// of `scratch`.
ScriptRun run_script(const std::filesystem::path& cwd, const std::vector<std::string>& args) {
  TempDir scratch;
  const std::string out = scratch.file("stdout"), err = scratch.file("stderr");
  const pid_t test = getpid(), child = fork();
  if (child == 0) {
    cleanup_guard::end_with_test(test);
    std::vector<std::string> words = {TESSORA_SCRIPT_PATH};
    words.insert(words.end(), args.begin(), args.end());
    const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out_fd < 0 || err_fd < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0 ||
        chdir(cwd.c_str()) != 0)
      _exit(127);
    exec_words(words);
  }
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  const int status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return {status, read_all(out), read_all(err)};
}

TEST(TessoraScript, EmptyDirectoryShowsTheConfigurationErrorAndEnterEndsIt) {
  TempDir dir;
  // The relative names land in `dir`, the child's working directory. The single ENTER answers the
  // prompt of the error screen, so the program ends by itself with status 0.
  const ScriptRun run = run_script(dir.path(), {"--text", "screen.txt", "--frame-raw", "frame.raw",
                                          "--screen", "screen.png", "--frame", "frame.png",
                                          "ENTER"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string text = read_all(dir.file("screen.txt"));
  line_with(text, "TESSORA - ERROR");
  line_with(text, "Press ENTER to continue");
  EXPECT_EQ(read_all(dir.file("frame.raw")).size(), 65536u);
  EXPECT_TRUE(read_all(dir.file("screen.png")).starts_with("\x89PNG"));
  EXPECT_TRUE(read_all(dir.file("frame.png")).starts_with("\x89PNG"));
}

TEST(TessoraScript, KeysRunningOutEndWithStatus3AndStillDump) {
  TempDir dir;
  // Neither key is Enter, so the error screen is still waiting when the script runs out. That
  // gives 3 instead of 0, and the screen is dumped all the same.
  const ScriptRun run = run_script(dir.path(), {"--text", "screen.txt", "IDLE:10", "x"});
  EXPECT_EQ(run.status, 3) << run.err;
  line_with(read_all(dir.file("screen.txt")), "TESSORA - ERROR");
}

// A script that ends with a key dumps the screen that key leads to, whole:
// the same screen as after further empty polls. The run screen draws its
// generation 0 and counters after its first poll, the rule editor redraws
// the line under the frame at its next poll.
TEST(TessoraScript, AScriptEndingWithAKeyDumpsTheScreenTheProgramWaitsOn) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "rules");
  std::filesystem::create_directory(dir.path() / "patterns");
  write_file(dir.file("rules/LIFE"), std::string(256, '\x02'));
  write_file(dir.file("patterns/GLIDER.LIF"), "#P -1 -1\n.*.\n..*\n***\n");
  const std::string dumps[] = {"text", "frame"};
  for (const std::string keys : {"ENTER ENTER ENTER DOWN ENTER ENTER", "ENTER DOWN DOWN ENTER RIGHT RIGHT SPACE"}) {
    std::string seen[2][2];
    for (const std::string padding : {"", " IDLE:5"}) {
      std::vector<std::string> args = {"--text", "screen.txt", "--frame-raw", "frame.raw"};
      for (std::size_t from = 0; from <= keys.size() + padding.size();) {
        const std::string all = keys + padding;
        const std::size_t end = std::min(all.find(' ', from), all.size());
        args.push_back(all.substr(from, end - from));
        from = end + 1;
      }
      const ScriptRun run = run_script(dir.path(), args);
      EXPECT_EQ(run.status, 3) << keys << padding << ": " << run.err;
      seen[padding.empty() ? 0 : 1][0] = read_all(dir.file("screen.txt"));
      seen[padding.empty() ? 0 : 1][1] = read_all(dir.file("frame.raw"));
    }
    for (int dump = 0; dump < 2; ++dump) EXPECT_EQ(seen[0][dump], seen[1][dump]) << keys << ": " << dumps[dump];
  }
}

// The configuration-error screen continues on a click, as on Enter; a click
// outside the picture is no click at all.
TEST(TessoraScript, AClickEndsTheConfigurationErrorScreen) {
  TempDir dir;
  EXPECT_EQ(run_script(dir.path(), {"CLICK:639,399"}).status, 0);
  const ScriptRun outside = run_script(dir.path(), {"--text", "screen.txt", "CLICK:640,399", "RCLICK:5,5"});
  EXPECT_EQ(outside.status, 3) << outside.err;
  line_with(read_all(dir.file("screen.txt")), "TESSORA - ERROR");
}

TEST(TessoraScript, DirAndKeysFileWithPathsFromTheStartingDirectory) {
  TempDir here, there;
  std::filesystem::create_directory(there.path() / "rules");
  std::filesystem::create_directory(there.path() / "patterns");
  // One rule file and one pattern are enough to get past the error screen that an empty directory
  // leads to.
  write_file(there.file("rules/LIFE"), std::string(256, '\x02'));
  write_file(there.file("patterns/glider"), "#D A glider\n*\n");
  // Covers a comment on a line of its own and one behind a key; what remains is IDLE:3 alone.
  write_file(here.file("keys.txt"), "# start-up\nIDLE:3 # a few empty polls\n");
  const ScriptRun run = run_script(here.path(), {"--dir", there.path().string(), "--keys", "keys.txt",
                                           "--text", "screen.txt"});
  // The about screen waits for Enter; the keys have run out by then.
  EXPECT_EQ(run.status, 3) << run.err;
  const std::string text = read_all(here.file("screen.txt"));
  line_with(text, "Version 1.1");
  // --dir moves the program but not the runner's own paths: --keys and --text both count from
  // `here`.
  EXPECT_FALSE(std::filesystem::exists(there.file("screen.txt")));
}

TEST(TessoraScript, BadCommandLinesAreRefusedBeforeTheProgramRuns) {
  Watchdog watchdog;
  TempDir dir;
  const struct {
    std::vector<std::string> args;
    std::string names;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"-x"}, "-x"},
      {{"ENTER", "NOSUCHKEY"}, "\"NOSUCHKEY\""},
      {{"ENTER", "DRAG:1,2"}, "\"DRAG:1,2\""},
      {{"'unclosed"}, "'unclosed"},
      {{"--keys", "absent.txt"}, "absent.txt"},
      {{"--keys", "."}, "."},
      {{"--keys", "bad.txt"}, "\"CTRL-\""},
      // Neither a device nor a pipe is read, and a file no script needs is
      // refused unread.
      {{"--keys", "/dev/zero"}, "/dev/zero: not a regular file"},
      {{"--keys", "pipe"}, "pipe: not a regular file"},
      {{"--keys", "huge.txt"}, "huge.txt is larger than 16 MB"},
      // Control bytes of the input are shown escaped.
      {{"--keys", "escape.txt"}, "\"\\x1b[2J\\x07\""},
      {{"\x1b]0;title\x07"}, "\"\\x1b]0;title\\x07\""},
      {{"--text", "no\x1b[2J/out.txt"}, "no\\x1b[2J/out.txt"},
      {{"--text", "no/such/dir/out.txt"}, "no/such/dir/out.txt"},
      {{"--dir", "no-such-dir"}, "no-such-dir"},
      {{"--text"}, "--text"},
      {{"--dir", "a", "--dir", "b"}, "--dir"},
      {{"--engine", "fast"}, "unknown engine 'fast' (bits or lists)"},
      {{"--engine=Bits"}, "unknown engine 'Bits' (bits or lists)"},
      {{"--text="}, "--text needs a value"},
      {{"--engine"}, "--engine"},
      {{"--engine", "bits", "--engine", "lists"}, "--engine"},
  };
  write_file(dir.file("bad.txt"), "ENTER\nCTRL-\n");
  write_file(dir.file("escape.txt"), "ENTER \x1b[2J\x07\n");
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  write_file(dir.file("huge.txt"), "");
  std::filesystem::resize_file(dir.file("huge.txt"), 16 * 1024 * 1024 + 1);
  for (const auto& c : cases) {
    const ScriptRun run = run_script(dir.path(), c.args);
    EXPECT_EQ(run.status, 2) << c.names;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.names), std::string::npos) << run.err;
    EXPECT_EQ(std::count_if(run.err.begin(), run.err.end(), [](char ch) { return ch != '\n' && std::iscntrl(static_cast<unsigned char>(ch)); }), 0) << run.err;
    EXPECT_EQ(run.out, "") << c.names;
  }
  // Nothing of the program ran: no dump of a refused run is left behind.
  const ScriptRun refused = run_script(dir.path(), {"--text", "out.txt", "--dir", "no-such-dir"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));
}

// A message into a pipe that nobody reads fails as a write; the status is
// still the runner's own.
TEST(TessoraScript, AClosedStandardErrorDoesNotEndItBySignal) {
  Watchdog watchdog;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  const pid_t test = getpid(), child = fork();
  if (child == 0) {
    cleanup_guard::end_with_test(test);
    if (dup2(fds[1], 2) < 0)
      _exit(127);
    const char* argv[] = {TESSORA_SCRIPT_PATH, "--bogus", nullptr};
    execv(argv[0], const_cast<char**>(argv));
    _exit(127);
  }
  close(fds[1]);
  int wait_status = 0;
  ASSERT_EQ(waitpid(child, &wait_status, 0), child);
  EXPECT_FALSE(WIFSIGNALED(wait_status)) << "signal " << WTERMSIG(wait_status);
  EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 2);
}

TEST(TessoraScript, HelpShowsTheUsage) {
  TempDir dir;
  const ScriptRun run = run_script(dir.path(), {"--help"});
  EXPECT_EQ(run.status, 0);
  // Asked-for help goes to standard output with status 0, the reverse of a refusal, which writes
  // to standard error only.
  EXPECT_TRUE(run.out.starts_with("usage: tessora-script [--dir DIR]")) << run.out;
  EXPECT_EQ(run.err, "");
}

// An instruction set the cap does not know stops the program before it
// runs, whatever else it was asked; the known ones are run by the suite.
TEST(TessoraScript, AnUnknownInstructionSetCapIsRefused) {
  Watchdog watchdog;
  TempDir dir;
  for (const char* bad : {"AVX512", "avx2", "SSE4 ", "AVX2\x1b[2J"}) {
    ASSERT_EQ(setenv("TESSORA_SIMD", bad, 1), 0);
    const ScriptRun run = run_script(dir.path(), {"--text", "out.txt", "ENTER"});
    unsetenv("TESSORA_SIMD");
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.err.starts_with("TESSORA_SIMD: unknown instruction set")) << run.err;
    EXPECT_EQ(std::count_if(run.err.begin(), run.err.end(), [](char ch) { return ch != '\n' && std::iscntrl(static_cast<unsigned char>(ch)); }), 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt"))) << bad;
  }
}

} // namespace
