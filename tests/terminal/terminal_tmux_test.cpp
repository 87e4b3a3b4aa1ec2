// tessora-term end to end, in a detached tmux session of 100 x 30 whose
// screen is read back with capture-pane. Waiting for another process to draw
// is unavoidable here: every wait polls for an expected text, a bounded
// number of times, and nothing is asserted about timing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/graphics_text.h"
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

// The colours of each cell of a capture-pane -e screen, as the SGR codes
// last set for the foreground and the background (39 and 49: the defaults).
struct CellColours {
  int fg = 39, bg = 49;
};
std::vector<std::vector<CellColours>> cell_colours(const std::string& screen) {
  std::vector<std::vector<CellColours>> lines(1);
  CellColours now;
  for (size_t i = 0; i < screen.size();) {
    const unsigned char c = static_cast<unsigned char>(screen[i]);
    if (c == '\n') {
      lines.emplace_back();
      ++i;
    } else if (c == 0x1b && i + 1 < screen.size() && screen[i + 1] == '[') {
      size_t end = screen.find_first_of("ABCDEFGHJKSTfmhlr", i + 2);
      if (end == std::string::npos)
        break;
      if (screen[end] == 'm') {
        std::vector<int> params;
        size_t p = i + 2;
        while (p <= end) {
          params.push_back(std::atoi(screen.c_str() + p));
          p = screen.find_first_of(";m", p) + 1;
        }
        for (size_t k = 0; k < params.size(); ++k) {
          const int n = params[k];
          if (n == 0) now = CellColours{};
          else if ((n >= 30 && n <= 39) || (n >= 90 && n <= 97)) now.fg = n;
          else if ((n >= 40 && n <= 49) || (n >= 100 && n <= 107)) now.bg = n;
          if ((n == 38 || n == 48) && k + 1 < params.size())
            k += params[k + 1] == 5 ? 2 : 4; // 256 colours or RGB: not used here
        }
      }
      i = end + 1;
    } else {
      lines.back().push_back(now);
      // One cell for each UTF-8 character.
      i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
  }
  return lines;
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
  keys("Right");
  keys("Escape");
  ASSERT_TRUE(wait_for({"Main Menu", "Setup new starting pattern"}));
  keys("Up Enter");
  expect_end("run", 0);
  expect_terminal_given_back("run");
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

// Started from elsewhere with its directory named and a slow pace; in a
// terminal big enough for the whole picture, so the run screen's counter
// can be read back from its half blocks.
TEST_F(Tmux, RunsArePacedAndF5F6F7ChangeThePace) {
  make_fixture(work_);
  auto [out, status] =
      tmux("new-session -d -s t -x 330 -y 110 -c " + quote(root_.string()) + " " +
           quote(quote(PROGRAM) + " --speed 10 " + quote(work_.string())));
  ASSERT_EQ(status, 0) << out;
  ASSERT_TRUE(wait_for({"Version 1.1"}));
  EXPECT_EQ(pane_flag("#{pane_title}"), "TESSORA - 10 generations/s");
  keys("Enter");
  ASSERT_TRUE(wait_for({"Rule Specification Options"}));
  keys("Enter");
  ASSERT_TRUE(wait_for({"Main Menu"}));
  keys("Enter");
  ASSERT_TRUE(wait_for({"Pattern Specification Options"}));
  keys("Down Enter");
  ASSERT_TRUE(wait_for({"GLIDER.LIF"}));
  keys("Enter");
  ASSERT_TRUE(wait_for({"\u2580\u2580\u2580", "TESSORA - 10 generations/s   F5 slower"}));
  // The first generation has been computed and shown; once the program
  // waits for Go (after at most one tick), two seconds of a run at 10
  // generations a second. An unpaced run would be thousands of generations
  // on; a stalled one would not have moved.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  keys("Right");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  keys("Left");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto cells = cell_colours(tmux("capture-pane -e -p -t t").first);
  const auto lit = [&](int x, int y) {
    if (y / 2 >= static_cast<int>(cells.size()) || x >= static_cast<int>(cells[y / 2].size()))
      return false;
    const CellColours& cell = cells[y / 2][x];
    return y % 2 == 0 ? cell.fg == 97 : cell.bg == 107; // the counters' white
  };
  const std::string counter = read_graphics_text(lit, 1, 34, 5);
  const int generation = std::atoi(counter.c_str());
  EXPECT_GE(generation, 5) << "counter '" << counter << "'";
  EXPECT_LE(generation, 100) << "counter '" << counter << "'";

  const std::pair<const char*, const char*> steps[] = {
      {"F6", "TESSORA - 20 generations/s"},
      {"F7", "TESSORA - unlimited"},
      {"F7", "TESSORA - 20 generations/s"},
      {"F5", "TESSORA - 10 generations/s"},
  };
  for (const auto& [key, title] : steps) {
    keys(key);
    EXPECT_TRUE(wait_for_flag("#{pane_title}", title));
    EXPECT_TRUE(wait_for({std::string(title) + "   F5 slower"}));
  }
  // The keys never reached the program: still halted where it was.
  EXPECT_EQ(read_graphics_text(lit, 1, 34, 5), counter);
}

TEST(TerminalEndToEnd, WithoutATerminalAOneLineMessageAndStatusOne) {
  auto [out, status] = run(quote(PROGRAM) + " </dev/null 2>&1");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "TESSORA: standard input and output must be a terminal\n");
}

} // namespace
