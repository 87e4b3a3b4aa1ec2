// tessora-term end to end, in a detached tmux session of 100 x 30 whose
// screen is read back with capture-pane. Waiting for another process to draw
// is unavoidable here: every wait polls for an expected text, a bounded
// number of times, and nothing is asserted about timing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const char* const PROGRAM = TESSORA_TERM_PATH;

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The output and exit status of a shell command.
std::pair<std::string, int> run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return {"", -1};
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output.append(buffer, n);
  int status = pclose(pipe);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

bool have_tmux() { return run("command -v tmux >/dev/null 2>&1").second == 0; }

void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A working directory with one rule file and one pattern file.
void make_fixture(const fs::path& dir) {
  std::string rule(256, '\2');
  write_file(dir / "rules" / "OFF.RUL", rule);
  write_file(dir / "patterns" / "GLIDER.LIF",
             "#Life 1.05\n#D A small glider\n#N\n#P 0 0\n.*\n..*\n***\n");
}

class Tmux : public ::testing::Test {
protected:
  void SetUp() override {
    if (!have_tmux())
      GTEST_SKIP() << "tmux is not installed (Debian package 'tmux'): "
                      "the terminal's end-to-end tests are skipped";
    root_ = root_dir_.path();
    work_ = root_ / "work";
    fs::create_directories(work_);
    socket_ = (root_ / "tmux.sock").string();
  }

  void TearDown() override {
    if (!socket_.empty())
      tmux("kill-server");
  }

  std::pair<std::string, int> tmux(const std::string& args) {
    return run("tmux -u -S " + quote(socket_) + " -f /dev/null " + args + " 2>&1");
  }

  // A plain shell in a detached 100 x 30 session, in the working directory.
  void start_shell() {
    auto [out, status] =
        tmux("new-session -d -s t -x 100 -y 30 -c " + quote(work_.string()) + " " +
             quote("env -u ENV PS1='$ ' sh -i"));
    ASSERT_EQ(status, 0) << out;
    ASSERT_TRUE(wait_for({"$"}));
  }

  // Types a command line into the shell.
  void type_line(const std::string& line) {
    tmux("send-keys -t t -l " + quote(line));
    tmux("send-keys -t t Enter");
  }

  void keys(const std::string& names) { tmux("send-keys -t t " + names); }

  std::string screen() { return tmux("capture-pane -p -t t").first; }
  std::string pane_flag(const std::string& format) {
    std::string out = tmux("display-message -p -t t " + quote(format)).first;
    return out.substr(0, out.find('\n'));
  }

  // Up to about ten seconds for a pane's flag to read `value`.
  bool wait_for_flag(const std::string& format, const std::string& value) {
    std::string now;
    for (int attempt = 0; attempt < 200; ++attempt) {
      if ((now = pane_flag(format)) == value)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << format << " stayed " << now << ", not " << value;
    return false;
  }

  // Up to about ten seconds for every text to be on the screen.
  bool wait_for(const std::vector<std::string>& texts) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      last_ = screen();
      bool all = true;
      for (const std::string& t : texts)
        all = all && last_.find(t) != std::string::npos;
      if (all)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the screen never showed \"" << texts.front() << "\"; it shows:\n"
                  << last_;
    return false;
  }

  // Runs the program with its pid written down and the terminal's modes
  // saved before.
  void start_program() {
    type_line("ulimit -c 0; stty -g > ../before; sh -c " +
              quote("echo $$ > ../pid; exec " + quote(PROGRAM)));
  }

  // Once the program has given the terminal back: its exit status and
  // whether the modes are as before, each marked with the tag (the shell's
  // screen keeps what earlier runs printed). A separate command line, as a
  // shell abandons the rest of a line whose command Ctrl+C ended.
  void expect_end(const std::string& tag, int status) {
    ASSERT_TRUE(wait_for_flag("#{alternate_on}", "0"));
    type_line("echo \"" + tag + " status=$?\"; stty -g > ../after; "
              "cmp -s ../before ../after && echo " + tag + " modes-as-before");
    EXPECT_TRUE(wait_for({"\n" + tag + " status=" + std::to_string(status),
                          "\n" + tag + " modes-as-before"}));
  }

  pid_t program_pid() {
    for (int attempt = 0; attempt < 200; ++attempt) {
      std::ifstream in(root_ / "pid");
      long pid = 0;
      if (in >> pid && pid > 0)
        return pid_t(pid);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }

  // Off the alternate screen, cursor shown, and the shell echoes and runs
  // what is typed.
  void expect_terminal_given_back(const std::string& tag) {
    EXPECT_TRUE(wait_for_flag("#{alternate_on}", "0"));
    EXPECT_EQ(pane_flag("#{cursor_flag}"), "1");
    type_line("echo " + tag + "-usable-$((6*7))");
    EXPECT_TRUE(wait_for({"$ echo " + tag + "-usable-$((6*7))", "\n" + tag + "-usable-42"}));
  }

  // From the program's start to generation 0 of the fixture's glider under
  // Conway's Life.
  void run_glider_under_life() {
    make_fixture(work_);
    start_shell();
    start_program();
    ASSERT_TRUE(wait_for({"Version 1.1"}));
    keys("Enter");
    ASSERT_TRUE(wait_for({"Rule Specification Options"}));
    keys("Enter");
    ASSERT_TRUE(wait_for({"Main Menu", "Setup starting pattern"}));
    keys("Enter");
    ASSERT_TRUE(wait_for({"Pattern Specification Options", "Input a pattern", "Load pattern file"}));
    keys("Down Enter");
    ASSERT_TRUE(wait_for({"GLIDER.LIF", " A small glider"}));
    keys("Enter");
    // The run screen is graphics: a reduced picture in this terminal.
    ASSERT_TRUE(wait_for({"Reduced picture: full resolution needs a terminal of 320 x 100 "
                          "characters (this one is 100 x 30)",
                          "\u2580\u2580\u2580"}));
  }

  TempDir root_dir_;
  fs::path root_, work_;
  std::string socket_;
  std::string last_;
};

TEST_F(Tmux, ConfigurationErrorInAnEmptyDirectoryThenEnterEndsWithStatusZero) {
  start_shell();
  start_program();
  ASSERT_TRUE(wait_for({"TESSORA - ERROR",
                        "Configuration Error: The rules directory or the patterns directory does",
                        "the directory containing TESSORA, and then type TESSORA.",
                        "Press ENTER to continue"}));
  EXPECT_EQ(pane_flag("#{alternate_on}"), "1");
  keys("Enter");
  expect_end("empty", 0);
  expect_terminal_given_back("empty");
}

TEST_F(Tmux, MenusAreDrivenWithKeys) {
  make_fixture(work_);
  start_shell();
  start_program();
  ASSERT_TRUE(wait_for({"TESSORA", "Version 1.1", "January 1997", "Press ENTER to continue"}));
  keys("Enter");
  ASSERT_TRUE(wait_for({"Rule Specification Options", "Conway's Life", "Load Rule from file"}));
  keys("Down Down Up Enter"); // HighLife
  ASSERT_TRUE(wait_for({"Main Menu", "Setup starting pattern", "Continue simulation",
                        "Display Used Genes", "Zoom in"}));
  keys("Down Down Down Down Down Down Enter"); // past the disabled entry to About
  ASSERT_TRUE(wait_for({"A two dimensional Cellular Automaton simulator with fully configurable rules"}));
  keys("Enter");
  ASSERT_TRUE(wait_for({"Main Menu", "Quit"}));
  keys("Up Enter"); // Up from the first entry wraps to Quit
  expect_end("menus", 0);
  expect_terminal_given_back("menus");
}

TEST_F(Tmux, PatternFileRunsOnTheGraphicsScreenAndEscReturnsToTheMenu) {
  ASSERT_NO_FATAL_FAILURE(run_glider_under_life());
  keys("Right");
  keys("Escape");
  ASSERT_TRUE(wait_for({"Main Menu", "Setup new starting pattern"}));
  keys("Up Enter");
  expect_end("run", 0);
  expect_terminal_given_back("run");
}

// The front-end keys on the run screen: F8 saves the grid as a pattern file,
// F9 starts and stops a recording; each says so on the notice line.
TEST_F(Tmux, F8SavesTheGridAndF9RecordsTheRun) {
  ASSERT_NO_FATAL_FAILURE(run_glider_under_life());
  keys("Up Up Up F8");
  ASSERT_TRUE(wait_for({"grid saved as patterns/SNAP0001.LIF"}));
  const std::string snapshot = [&] {
    std::ifstream in(work_ / "patterns" / "SNAP0001.LIF");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  EXPECT_EQ(snapshot.rfind("#Life 1.05\n#D TESSORA snapshot of generation ", 0), 0u) << snapshot;
  EXPECT_EQ(std::count(snapshot.begin(), snapshot.end(), '*'), 5) << snapshot;

  keys("F9");
  ASSERT_TRUE(wait_for({"recording tessora-rec-0001.gif (F9 stops)"}));
  keys("Right");
  keys("F9");
  ASSERT_TRUE(wait_for({"tessora-rec-0001.gif saved"}));
  std::ifstream gif(work_ / "tessora-rec-0001.gif", std::ios::binary);
  char header[6] = {};
  gif.read(header, 6);
  EXPECT_EQ(std::string(header, 6), "GIF89a");

  keys("Escape");
  ASSERT_TRUE(wait_for({"Main Menu"}));
  // The pattern browser lists the snapshot at once.
  keys("Enter");
  ASSERT_TRUE(wait_for({"Load pattern file"}));
  keys("Down Enter");
  ASSERT_TRUE(wait_for({"GLIDER.LIF", "SNAP0001.LIF"}));
  keys("Down");
  ASSERT_TRUE(wait_for({" TESSORA snapshot of generation "}));
  keys("Enter");
  // The notice line, still saying what the last key did, takes the place
  // of the reduced picture's.
  ASSERT_TRUE(wait_for({"\u2580\u2580\u2580", "tessora-rec-0001.gif saved"}));
  keys("Escape");
  ASSERT_TRUE(wait_for({"Main Menu"}));
  keys("Up Enter");
  expect_end("capture", 0);
}

TEST_F(Tmux, SignalsGiveTheTerminalBack) {
  struct Way {
    const char* tag;
    int signal;         // sent with kill, or
    const char* keys;   // typed
    int status;
  };
  const Way ways[] = {
      {"term", SIGTERM, nullptr, 128 + SIGTERM},
      {"hangup", SIGHUP, nullptr, 128 + SIGHUP},
      {"crash", SIGSEGV, nullptr, 128 + SIGSEGV},
      {"ctrl-c", 0, "C-c", 128 + SIGINT},
      {"ctrl-backslash", 0, "C-\\\\", 128 + SIGQUIT},
  };
  make_fixture(work_);
  start_shell();
  for (const Way& way : ways) {
    SCOPED_TRACE(way.tag);
    fs::remove(root_ / "pid");
    start_program();
    ASSERT_TRUE(wait_for({"Version 1.1", "Press ENTER to continue"}));
    if (way.keys) {
      keys(way.keys);
    } else {
      pid_t pid = program_pid();
      ASSERT_GT(pid, 0);
      ASSERT_EQ(kill(pid, way.signal), 0);
    }
    expect_end(way.tag, way.status);
    expect_terminal_given_back(way.tag);
    if (HasFailure())
      return; // the later ways would only fail in its wake
  }
}

TEST_F(Tmux, CtrlZSuspendsWithTheTerminalGivenBackAndResumeRedraws) {
  make_fixture(work_);
  start_shell();
  start_program();
  ASSERT_TRUE(wait_for({"Version 1.1", "Press ENTER to continue"}));
  keys("C-z");
  ASSERT_TRUE(wait_for({"Stopped"}));
  EXPECT_EQ(pane_flag("#{alternate_on}"), "0");
  type_line("stty -g > ../during; cmp -s ../before ../during && echo modes-while-stopped");
  ASSERT_TRUE(wait_for({"\nmodes-while-stopped"}));
  type_line("fg");
  ASSERT_TRUE(wait_for({"Version 1.1", "Press ENTER to continue"}));
  EXPECT_EQ(pane_flag("#{alternate_on}"), "1");
  // Still working: Enter leads on to the rule menu.
  keys("Enter");
  EXPECT_TRUE(wait_for({"Rule Specification Options"}));
  keys("C-c");
  expect_terminal_given_back("resumed");
}

TEST(TerminalEndToEnd, WithoutATerminalAOneLineMessageAndStatusOne) {
  auto [out, status] = run(quote(PROGRAM) + " </dev/null 2>&1");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "TESSORA: standard input and output must be a terminal\n");
}

} // namespace
