// tessora-term end to end, in a detached tmux session (100 x 30 unless a
// test needs another size) whose screen is read back with capture-pane.
// Waiting for another process to draw is unavoidable here: every wait polls for an expected text, a bounded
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
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/display/utf8.h"
#include "tests/support/cleanup_guard.h"
#include "tests/support/gif_read.h"
#include "tests/support/temp_dir.h"
#include "tests/support/watchdog.h"

namespace fs = std::filesystem;

namespace {

// Every wait for the screen, a flag or a file polls every 50 ms for up to
// about thirty seconds: a loaded machine running the sanitizer build is slow.
constexpr int WAIT_ATTEMPTS = 600;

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

// The line's text from a column on, trailing blanks cut.
std::string text_from(const std::u32string& line, size_t col) {
  std::string t;
  for (size_t c = col; c < line.size(); ++c)
    t += line[c] < 0x80 ? char(line[c]) : '#';
  return t.substr(0, t.find_last_not_of(' ') + 1);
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
    cleanup_guard::release(server_guard_);
  }

  std::pair<std::string, int> tmux(const std::string& args) {
    return run("tmux -u -S " + quote(socket_) + " -f /dev/null " + args + " 2>&1");
  }

  // A plain shell in a detached session, in the working directory, in a
  // UTF-8 locale whatever the one the tests run in.
  void start_shell(int cols = 100, int rows = 30) { open_shell("main", work_, cols, rows); }

  // A plain shell in a window of its own, in `dir` (the first one opens the
  // session, of cols x rows): the pane that the helpers below act on until
  // another is opened or selected. Programs in several windows run side by
  // side.
  void open_shell(const std::string& name, const fs::path& dir, int cols = 100, int rows = 30) {
    const std::string shell = quote("env -u ENV -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 PS1='$ ' sh -i");
    auto [out, status] =
        session_open_ ? tmux("new-window -d -t t: -n " + name + " -c " + quote(dir.string()) + " " + shell)
                      : tmux("new-session -d -s t -n " + name + " -x " + std::to_string(cols) + " -y " +
                             std::to_string(rows) + " -c " + quote(dir.string()) + " " + shell);
    ASSERT_EQ(status, 0) << out;
    if (!session_open_) {
      // The server runs detached: only the guard ends it, and with it the
      // programs in its panes, when the test process is killed.
      const std::string pid = tmux("display-message -p '#{pid}'").first;
      server_guard_ = cleanup_guard::process(static_cast<pid_t>(std::atol(pid.c_str())));
    }
    session_open_ = true;
    select(name, dir);
    ASSERT_TRUE(wait_for({"$"}));
  }
  void select(const std::string& name, const fs::path& dir) {
    target_ = quote("t:" + name);
    pane_dir_ = dir;
  }

  // Types a command line into the shell.
  void type_line(const std::string& line) {
    tmux("send-keys -t " + target_ + " -l " + quote(line));
    tmux("send-keys -t " + target_ + " Enter");
  }

  void keys(const std::string& names) { tmux("send-keys -t " + target_ + " " + names); }

  // The bytes a terminal sends for a mouse report (SGR form), sent as they
  // are: code, 1-based column and row, and a release.
  static std::string sgr(int code, int column, int row, bool release = false) {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" + std::to_string(row) +
           (release ? "m" : "M");
  }
  void send_bytes(const std::string& bytes) {
    std::string hex;
    for (unsigned char b : bytes) {
      char pair[4];
      std::snprintf(pair, sizeof pair, " %02x", b);
      hex += pair;
    }
    tmux("send-keys -t " + target_ + " -H" + hex);
  }
  // A left click at a terminal cell (1-based).
  void click(int column, int row) { send_bytes(sgr(0, column, row) + sgr(0, column, row, true)); }

  std::string screen() { return tmux("capture-pane -p -t " + target_).first; }
  std::string pane_flag(const std::string& format) {
    std::string out = tmux("display-message -p -t " + target_ + " " + quote(format)).first;
    return out.substr(0, out.find('\n'));
  }

  // Until a pane's flag reads `value`.
  bool wait_for_flag(const std::string& format, const std::string& value) {
    std::string now;
    for (int attempt = 0; attempt < WAIT_ATTEMPTS; ++attempt) {
      if ((now = pane_flag(format)) == value)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << format << " stayed " << now << ", not " << value;
    return false;
  }

  // Until every text is on the screen.
  bool wait_for(const std::vector<std::string>& texts) {
    for (int attempt = 0; attempt < WAIT_ATTEMPTS; ++attempt) {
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
  // saved before, each in the parent of the pane's directory; `env`:
  // variables to set for it ("NAME=value ...").
  void start_program(const std::string& env = "") {
    type_line("ulimit -c 0; stty -g > ../before; sh -c " +
              quote("echo $$ > ../pid; exec env " + env + " " + quote(PROGRAM)));
  }

  // Once the program has given the terminal back: its exit status (as the
  // shell expression status_of tells it) and whether the modes are as
  // before, each marked with the tag (the shell's screen keeps what earlier
  // runs printed). A separate command line, as a shell abandons the rest of
  // a line whose command Ctrl+C ended. The line may be echoed before the
  // shell's prompt is back, so what it prints is told from what was typed
  // by its words alone: the typed line holds neither of them as printed.
  void expect_end(const std::string& tag, int status, const std::string& status_of = "$?") {
    ASSERT_TRUE(wait_for_flag("#{alternate_on}", "0"));
    type_line("echo \"" + tag + " status=" + status_of + "\"; stty -g > ../after; "
              "cmp -s ../before ../after && echo \"" + tag + " modes-as\"-before");
    EXPECT_TRUE(wait_for({tag + " status=" + std::to_string(status) + "\n", tag + " modes-as-before"}));
  }

  // From the program's start, through the menus to the run screen with the
  // fixture's glider loaded.
  void load_glider() {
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
  }

  // The screen's lines, each as its characters.
  std::vector<std::u32string> screen_cells() {
    std::vector<std::u32string> lines(1);
    std::string text = screen();
    for (std::string_view rest = text; !rest.empty();) {
      Utf8Char c = utf8_decode(rest);
      rest.remove_prefix(c.length);
      if (c.valid && c.code == U'\n')
        lines.emplace_back();
      else
        lines.back() += c.valid ? c.code : U'?';
    }
    return lines;
  }

  // Until each line reads its text from `col` on.
  bool wait_for_lines(std::span<const std::pair<int, std::string>> want, size_t col) {
    std::vector<std::u32string> lines;
    auto all = [&] {
      for (const auto& [row, text] : want)
        if (size_t(row) >= lines.size() || text_from(lines[row], col) != text)
          return false;
      return true;
    };
    for (int attempt = 0; attempt < WAIT_ATTEMPTS; ++attempt) {
      lines = screen_cells();
      if (all())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (const auto& [row, text] : want)
      ADD_FAILURE() << "line " << row << " reads \""
                    << (size_t(row) < lines.size() ? text_from(lines[row], col) : "")
                    << "\", not \"" << text << "\"";
    return false;
  }

  pid_t program_pid() {
    for (int attempt = 0; attempt < WAIT_ATTEMPTS; ++attempt) {
      std::ifstream in(pane_dir_.parent_path() / "pid");
      long pid = 0;
      if (in >> pid && pid > 0)
        return pid_t(pid);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }

  // A way to end the program, each in a window of its own.
  struct Way {
    const char* tag;
    int signal;       // sent with kill, or
    const char* keys; // typed
    int status;
  };
  fs::path dir_of(const Way& way) { return root_ / way.tag / "work"; }
  // The program started for each way, all at once.
  void start_each(std::span<const Way> ways) {
    for (const Way& way : ways) {
      make_fixture(dir_of(way));
      open_shell(way.tag, dir_of(way));
      start_program();
    }
  }
  // Ends the program in the selected window as the way says.
  void end_by(const Way& way) {
    if (way.keys) {
      keys(way.keys);
      return;
    }
    const pid_t pid = program_pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, way.signal), 0);
  }

  // Off the alternate screen, cursor shown, and the shell echoes and runs
  // what is typed.
  void expect_terminal_given_back(const std::string& tag) {
    EXPECT_TRUE(wait_for_flag("#{alternate_on}", "0"));
    EXPECT_EQ(pane_flag("#{cursor_flag}"), "1");
    EXPECT_EQ(pane_flag("#{mouse_button_flag}#{mouse_sgr_flag}"), "00");
    type_line("echo " + tag + "-usable-$((6*7))");
    EXPECT_TRUE(wait_for({"$ echo " + tag + "-usable-$((6*7))", "\n" + tag + "-usable-42"}));
  }

  TempDir root_dir_;
  fs::path root_, work_;
  std::string socket_;
  std::string last_;
  bool session_open_ = false;
  int server_guard_ = -1;
  std::string target_; // the pane the helpers act on
  fs::path pane_dir_;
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
  // Then one line on standard error says where the demo directory is.
  EXPECT_TRUE(wait_for({"tessora-term: no rules/ and patterns/ with files here; the demo directory is "}));
}

TEST_F(Tmux, OutsideAUtf8LocaleEverythingIsAscii) {
  make_fixture(work_);
  start_shell();
  start_program("LANG=C");
  ASSERT_TRUE(wait_for({"Version 1.1", "Press ENTER to continue",
                        "ASCII only: the locale is not UTF-8"}));
  keys("Enter");
  ASSERT_TRUE(wait_for({"Rule Specification Options", "Load Rule from file"}));
  keys("Enter Enter Enter"); // Conway's Life, set up, draw a pattern
  ASSERT_TRUE(wait_for({"row:100", "col:127", "ENTER.", "ASCII only: the locale is not UTF-8"}));
  for (unsigned char c : screen())
    ASSERT_LT(c, 0x80) << screen();
  keys("C-c");
  expect_terminal_given_back("ascii");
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
  ASSERT_NO_FATAL_FAILURE(load_glider());
  // The run screen is graphics: a reduced picture in braille in this
  // terminal, its texts as characters.
  ASSERT_TRUE(wait_for({"Reduced: full resolution at 160 x 50",
                        "\u28c0\u28c0\u28c0", "Time:-", "Cells:-", "ESC Menu"}));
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
  make_fixture(work_);
  start_shell();
  start_program();
  ASSERT_NO_FATAL_FAILURE(load_glider());
  ASSERT_TRUE(wait_for({"Time:-", "Cells:-", "ESC Menu"}));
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
  // The notice line still says what the last front-end key did.
  ASSERT_TRUE(wait_for({"Time:-", "tessora-rec-0001.gif saved"}));
  keys("Escape");
  ASSERT_TRUE(wait_for({"Main Menu"}));
  keys("Up Enter");
  expect_end("capture", 0);
}

TEST_F(Tmux, At80By25TheRunScreensCountersAndHintsReadAsText) {
  make_fixture(work_);
  start_shell(80, 25);
  start_program();
  ASSERT_NO_FATAL_FAILURE(load_glider());
  // The grid in braille at half resolution fills the terminal; the text
  // column starts at terminal column 64, text row r on line r.
  // The counters are printed after the labels: wait for the screen whole.
  const std::pair<int, std::string> run_screen[] = {
      {0, "  Time:-"}, {1, "        0"}, {3, "  Cells:-"}, {4, "        5"},
      {15, "-> Go"},   {16, "<- Halt"},  {17, "Up: Step"},  {18, "ESC Menu"}, {24, "Screen"}};
  EXPECT_TRUE(wait_for_lines(run_screen, 64));
  keys("Up"); // one generation
  const std::pair<int, std::string> stepped[] = {{1, "        1"}, {4, "        5"}};
  EXPECT_TRUE(wait_for_lines(stepped, 64));
  keys("C-c");
  expect_terminal_given_back("small");
}

TEST_F(Tmux, At160By50EveryLiveCellIsAtItsPlace) {
  make_fixture(work_);
  start_shell(160, 50);
  start_program();
  ASSERT_NO_FATAL_FAILURE(load_glider());
  ASSERT_TRUE(wait_for({"Time:-", "Cells:-", "ESC Menu"}));
  // The grid's pixels at full resolution, 2 x 4 to a braille character:
  // the dots set inside the border are the glider's cells (row 100, column
  // 128 and below), no more.
  std::vector<std::u32string> lines;
  std::vector<std::pair<int, int>> dots;
  const std::vector<std::pair<int, int>> glider = {
      {128, 100}, {129, 101}, {127, 102}, {128, 102}, {129, 102}};
  for (int attempt = 0; attempt < WAIT_ATTEMPTS && dots != glider; ++attempt) {
    if (attempt > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    lines = screen_cells();
    dots.clear();
    for (int row = 1; row < 49 && row < int(lines.size()); ++row)
      for (int col = 1; col < 127 && col < int(lines[row].size()); ++col) {
        char32_t g = lines[row][col];
        ASSERT_TRUE(g == U' ' || (g >= U'\u2800' && g <= U'\u28ff'))
            << "line " << row << " column " << col;
        for (int dy = 0; dy < 4; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            static const int DOT_BIT[4][2] = {{0, 3}, {1, 4}, {2, 5}, {6, 7}};
            if (g != U' ' && ((g - U'\u2800') >> DOT_BIT[dy][dx] & 1))
              dots.push_back({2 * col + dx, 4 * row + dy});
          }
      }
    std::sort(dots.begin(), dots.end(), [](auto a, auto b) {
      return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
  }
  EXPECT_EQ(dots, glider) << screen();
  const std::pair<int, std::string> time[] = {{0, "Time:-"}, {2, "        0"}};
  EXPECT_TRUE(wait_for_lines(time, 132));
  keys("C-c");
  expect_terminal_given_back("full");
}

// The menus, the browser and the run screen's hints by clicks alone, at
// 80 x 25, where the text screen fills the terminal and the run screen is a
// braille picture at half resolution with its text column at terminal
// column 65.
TEST_F(Tmux, At80By25ClicksReachTheRunScreenAndStepIt) {
  make_fixture(work_);
  start_shell(80, 25);
  start_program();
  ASSERT_TRUE(wait_for({"Version 1.1"}));
  EXPECT_TRUE(wait_for_flag("#{mouse_button_flag}#{mouse_sgr_flag}", "11"));
  click(40, 10);
  ASSERT_TRUE(wait_for({"Rule Specification Options"}));
  // Each click away from the one before: two presses close together are a
  // double click, whose second press the next screen does not take.
  click(30, 5); // Conway's Life
  ASSERT_TRUE(wait_for({"Main Menu", "Setup starting pattern"}));
  click(40, 5);
  ASSERT_TRUE(wait_for({"Pattern Specification Options"}));
  click(30, 6); // Load pattern file
  ASSERT_TRUE(wait_for({"GLIDER.LIF", " A small glider"}));
  click(5, 2);
  click(5, 2); // a double click loads
  const std::pair<int, std::string> run_screen[] = {{1, "        0"}, {4, "        5"}, {17, "Up: Step"}};
  EXPECT_TRUE(wait_for_lines(run_screen, 64));
  click(67, 18); // Up: Step
  const std::pair<int, std::string> stepped[] = {{1, "        1"}, {4, "        5"}};
  EXPECT_TRUE(wait_for_lines(stepped, 64));
  keys("C-c");
  expect_terminal_given_back("mouse-small");
}

// At 160 x 50 the editor's grid is a braille picture at full resolution:
// terminal cell (row r, column c), 1-based, shows grid cells of rows
// 4(r-1) .. 4(r-1)+3 and columns 2(c-1), 2(c-1)+1; the pointer stands at
// row 4(r-1)+2, column 2(c-1)+1.
TEST_F(Tmux, At160By50ADragDrawsALineOfCellsAndARightDragErasesPartOfIt) {
  make_fixture(work_);
  start_shell(160, 50);
  start_program();
  ASSERT_TRUE(wait_for({"Version 1.1"}));
  // The text screen centred: 80 x 25 from line 13, column 41.
  click(80, 20);
  ASSERT_TRUE(wait_for({"Rule Specification Options"}));
  click(70, 17);
  ASSERT_TRUE(wait_for({"Main Menu"}));
  click(80, 17);
  ASSERT_TRUE(wait_for({"Pattern Specification Options"}));
  click(70, 17); // Input a pattern
  // The editor's own readouts: the pointer is mapped through the picture
  // the terminal shows, so the drag waits for it.
  ASSERT_TRUE(wait_for({"row:100", "col:127"}));
  // Row 102, columns 121 to 141 in one move; then columns 131 to 141
  // erased, and the cursor left on column 131.
  send_bytes(sgr(0, 61, 26) + sgr(32, 71, 26) + sgr(0, 71, 26, true));
  send_bytes(sgr(2, 71, 26) + sgr(34, 66, 26) + sgr(2, 66, 26, true));
  // Text row r is on line 2r, text column c from terminal column 4c.
  const std::pair<int, std::string> readouts[] = {{2, "row:102"}, {4, "col:131"}};
  EXPECT_TRUE(wait_for_lines(readouts, 132));
  keys("Enter");
  const std::pair<int, std::string> cells[] = {{6, "Cells:-"}, {8, "       10"}};
  EXPECT_TRUE(wait_for_lines(cells, 132));
  keys("C-c");
  expect_terminal_given_back("mouse-full");
}

TEST_F(Tmux, SignalsGiveTheTerminalBack) {
  const Way ways[] = {
      {"term", SIGTERM, nullptr, 128 + SIGTERM},
      {"hangup", SIGHUP, nullptr, 128 + SIGHUP},
      {"crash", SIGSEGV, nullptr, 128 + SIGSEGV},
      {"xcpu", SIGXCPU, nullptr, 128 + SIGXCPU},
      {"usr1", SIGUSR1, nullptr, 128 + SIGUSR1},
      {"usr2", SIGUSR2, nullptr, 128 + SIGUSR2},
      {"alrm", SIGALRM, nullptr, 128 + SIGALRM},
      {"vtalrm", SIGVTALRM, nullptr, 128 + SIGVTALRM},
      {"prof", SIGPROF, nullptr, 128 + SIGPROF},
      {"sys", SIGSYS, nullptr, 128 + SIGSYS},
      {"trap", SIGTRAP, nullptr, 128 + SIGTRAP},
      {"stkflt", SIGSTKFLT, nullptr, 128 + SIGSTKFLT},
      {"pwr", SIGPWR, nullptr, 128 + SIGPWR},
      {"io", SIGIO, nullptr, 128 + SIGIO},
      {"rtmin", SIGRTMIN, nullptr, 128 + SIGRTMIN},
      {"rtmax", SIGRTMAX, nullptr, 128 + SIGRTMAX},
      {"ctrl-c", 0, "C-c", 128 + SIGINT},
      {"ctrl-backslash", 0, "C-\\\\", 128 + SIGQUIT},
  };
  start_each(ways);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.tag);
    select(way.tag, dir_of(way));
    ASSERT_TRUE(wait_for({"Version 1.1", "Press ENTER to continue"}));
    ASSERT_NO_FATAL_FAILURE(end_by(way));
  }
  for (const Way& way : ways) {
    SCOPED_TRACE(way.tag);
    select(way.tag, dir_of(way));
    expect_end(way.tag, way.status);
    expect_terminal_given_back(way.tag);
  }
}

// A recording that a signal ends is still a GIF: cut back to its last
// whole frame and ended.
TEST_F(Tmux, ASignalDuringARecordingLeavesAValidGif) {
  const Way ways[] = {
      {"term", SIGTERM, nullptr, 128 + SIGTERM},
      {"hangup", SIGHUP, nullptr, 128 + SIGHUP},
      {"ctrl-c", 0, "C-c", 128 + SIGINT},
  };
  start_each(ways);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.tag);
    select(way.tag, dir_of(way));
    ASSERT_NO_FATAL_FAILURE(load_glider());
    ASSERT_TRUE(wait_for({"Time:-", "Cells:-", "ESC Menu"}));
    keys("F9");
    ASSERT_TRUE(wait_for({"recording tessora-rec-0001.gif (F9 stops)"}));
    keys("Right");
  }
  // Each file past its header (the colour table alone is 768 bytes) holds a
  // frame at least.
  for (const Way& way : ways) {
    SCOPED_TRACE(way.tag);
    select(way.tag, dir_of(way));
    const fs::path gif = dir_of(way) / "tessora-rec-0001.gif";
    auto size = [&gif] {
      std::error_code error;
      const auto bytes = fs::file_size(gif, error);
      return error ? 0 : bytes;
    };
    for (int attempt = 0; attempt < WAIT_ATTEMPTS && size() < 2000; ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_GE(size(), 2000u);
    ASSERT_NO_FATAL_FAILURE(end_by(way));
  }
  for (const Way& way : ways) {
    SCOPED_TRACE(way.tag);
    select(way.tag, dir_of(way));
    expect_end(way.tag, way.status);
    const GifRead read = gif_read((dir_of(way) / "tessora-rec-0001.gif").string());
    ASSERT_TRUE(read.ok);
    EXPECT_GE(read.frames.size(), 1u);
    EXPECT_EQ(read.width, 320);
  }
}

// SIGPIPE and SIGXFSZ only make a write fail: the program goes on, and
// ends as usual afterwards.
TEST_F(Tmux, BrokenPipeAndFileSizeSignalsAreIgnored) {
  make_fixture(work_);
  start_shell();
  start_program();
  ASSERT_TRUE(wait_for({"Version 1.1", "Press ENTER to continue"}));
  const pid_t pid = program_pid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGPIPE), 0);
  ASSERT_EQ(kill(pid, SIGXFSZ), 0);
  keys("Enter");
  ASSERT_TRUE(wait_for({"Conway's Life"}));
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  expect_end("ignored", 128 + SIGTERM);
  expect_terminal_given_back("ignored");
}

// Real triggers of the write signals: a save under "ulimit -f 0", and the
// fatal message of a failed save (a directory holds the name) written into
// a pipe that nobody reads. Each ends with status 1, the terminal given back
// and the rules as they were; the message of the first is shown after.
TEST_F(Tmux, AFailedWriteEndsTheProgramWithTheTerminalGivenBack) {
  struct Way {
    const char* tag;
    std::string command; // runs the program, its pid in ../pid
    std::string status_of;
    const char* name;    // saved under
    const char* shown;   // on the terminal afterwards, or nullptr
  };
  const std::string pid_then = "echo $$ > ../pid; ";
  const Way ways[] = {
      {"file-size", "sh -c " + quote(pid_then + "ulimit -f 0; exec " + quote(PROGRAM)), "$?", "SAVED", "Cannot Write Rule File"},
      {"broken-pipe",
       "exec 3>&1; { sh -c " + quote(pid_then + "exec " + quote(PROGRAM) + " 2>&1 >&3 3>&-") +
           "; echo $? > ../status; } | true",
       "$(cat ../status)", "TAKEN", nullptr},
  };
  make_fixture(work_);
  write_file(work_ / "rules" / "SAVED", std::string(256, '\1'));
  fs::create_directories(work_ / "rules" / "TAKEN");
  start_shell();
  for (const Way& way : ways) {
    SCOPED_TRACE(way.tag);
    type_line("ulimit -c 0; stty -g > ../before; " + way.command);
    ASSERT_TRUE(wait_for({"Version 1.1", "Press ENTER to continue"}));
    keys("Enter");
    ASSERT_TRUE(wait_for({"Rule Specification Options"}));
    keys("Enter");
    ASSERT_TRUE(wait_for({"Main Menu", "Save Rule"}));
    keys("Down Enter"); // past the disabled entry to Save Rule
    ASSERT_TRUE(wait_for({"Enter filename for rule:"}));
    tmux("send-keys -t " + target_ + " -l " + std::string(way.name));
    keys("Enter");
    expect_end(way.tag, 1, way.status_of);
    expect_terminal_given_back(way.tag);
    if (way.shown) {
      EXPECT_TRUE(wait_for({way.shown}));
    }
    EXPECT_EQ(root_dir_.read("work/rules/SAVED"), std::string(256, '\1'));
    std::vector<std::string> rules = root_dir_.names_in("work/rules");
    std::sort(rules.begin(), rules.end());
    EXPECT_EQ(rules, (std::vector<std::string>{"OFF.RUL", "SAVED", "TAKEN"}));
    if (HasFailure())
      return;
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

// Started from elsewhere with its directory named and a slow pace: Right, a
// wait and Left leave the counter where the pace says, and F5/F6/F7 change
// the pace that the title and the notice line (the terminal has one line
// to spare) show.
TEST_F(Tmux, RunsArePacedAndF5F6F7ChangeThePace) {
  make_fixture(work_);
  open_shell("main", root_, 80, 26);
  type_line(quote(PROGRAM) + " --speed 10 " + quote(work_.string()));
  ASSERT_NO_FATAL_FAILURE(load_glider());
  EXPECT_EQ(pane_flag("#{pane_title}"), "TESSORA - 10 generations/s");
  const std::pair<int, std::string> first[] = {{0, "  Time:-"}, {1, "        0"}};
  ASSERT_TRUE(wait_for_lines(first, 64));
  // Once the program waits for Go (after at most one tick), two seconds of
  // a run at 10 generations a second. An unpaced run would be thousands of
  // generations on (its counter *****); a stalled one would not have moved.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  keys("Right");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  keys("Left");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string counter = text_from(screen_cells()[1], 64);
  const int generation = std::atoi(counter.c_str());
  EXPECT_GE(generation, 5) << "counter '" << counter << "'";
  EXPECT_LE(generation, 100) << "counter '" << counter << "'";

  const std::pair<const char*, const char*> steps[] = {
      {"F6", "20 generations/s"},
      {"F7", "unlimited"},
      {"F7", "20 generations/s"},
      {"F5", "10 generations/s"},
  };
  for (const auto& [key, pace] : steps) {
    keys(key);
    EXPECT_TRUE(wait_for_flag("#{pane_title}", std::string("TESSORA - ") + pace));
    EXPECT_TRUE(wait_for({std::string(pace) + " (F5 slower, F6 faster, F7 unlimited)"}));
  }
  // The keys never reached the program: it is still halted where it was.
  EXPECT_EQ(text_from(screen_cells()[1], 64), counter);
}

TEST(TerminalEndToEnd, WithoutATerminalOrOnADumbOneAOneLineMessageAndStatusOne) {
  const Watchdog watchdog(60);
  auto [out, status] = run(quote(PROGRAM) + " </dev/null 2>&1");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "TESSORA: standard input and output must be a terminal\n");
  // A terminal that cannot move its cursor gets the message, and not one
  // escape sequence.
  std::tie(out, status) = run("TERM=dumb timeout 20 script -qec " + quote(quote(PROGRAM)) + " /dev/null 2>&1");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_NE(out.find("TESSORA: the terminal (TERM=dumb) cannot show the program"), std::string::npos) << out;
}

#ifdef TESSORA_PATH
// Where neither a display nor a terminal opens, the program never ran: the
// one line says so, and nothing about a demo directory the program never
// looked for, even in a directory that has none.
TEST(TerminalEndToEnd, WithoutADisplayOrATerminalTheWindowProgramSaysOneLine) {
  const Watchdog watchdog(60);
  TempDir dir;
  auto [out, status] = run("cd " + quote(dir.path().string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                           quote(TESSORA_PATH) + " </dev/null 2>&1");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "TESSORA: standard input and output must be a terminal\n");
}
#endif

} // namespace
