// The real tessora in a window on a virtual X display, driven by synthetic
// key presses: the configuration error of an empty directory shows, F12
// saves what the window shows, Enter ends the program with status 0.
#include "platform/display/palette.h"
#include "platform/display/render.h"
#include "platform/window/window_scaling.h"
#include "platform/window/window_zoom.h"
#include "tests/support/cleanup_guard.h"
#include "tests/support/exec_words.h"
#include "tests/support/find_program.h"
#include "tests/support/graphics_text.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr auto PROCESS_WAIT = std::chrono::seconds(10);

// A child process; killed if still running when it goes out of scope, and
// sent SIGTERM when the test process ends first (Xvfb then removes its
// lock file and socket).
class Child {
public:
  Child(const std::vector<std::string>& argv, const std::string& display, const fs::path& dir,
        int keep_fd = -1) {
    const pid_t test = getpid();
    pid_ = fork();
    if (pid_ != 0)
      return;
    cleanup_guard::end_with_test(test, SIGTERM);
    if (!display.empty())
      setenv("DISPLAY", display.c_str(), 1);
    if (!dir.empty() && chdir(dir.c_str()) != 0)
      _exit(126);
    (void)keep_fd; // inherited on purpose: Xvfb writes its display number there
    exec_words(argv);
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The wait status, or none if it is still running after the bounded wait.
  std::optional<int> wait() {
    const auto deadline = std::chrono::steady_clock::now() + PROCESS_WAIT;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

  pid_t pid() const { return pid_; }

  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      if (!wait())
        kill(pid_, SIGKILL);
    }
  }

private:
  pid_t pid_ = -1;
};

// Xvfb picks a free display number itself and reports it when it is ready.
std::string start_xvfb(const fs::path& xvfb, std::optional<Child>& server) {
  int fds[2];
  if (pipe(fds) != 0)
    return {};
  server.emplace(std::vector<std::string>{xvfb.string(), "-displayfd", std::to_string(fds[1]),
                                          "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                 "", fs::path(), fds[1]);
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char c;
  while (poll(&p, 1, static_cast<int>(PROCESS_WAIT.count() * 1000)) > 0 && read(fds[0], &c, 1) == 1 &&
         c != '\n')
    number += c;
  close(fds[0]);
  return number.empty() ? std::string() : ":" + number;
}

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
};

bool read_png(const fs::path& path, Image& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str()))
    return false;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

// The configuration-error screen: (0-based row, text from column 1).
const std::pair<int, const char*> ERROR_LINES[] = {
    {5, "                                  TESSORA - ERROR"},
    {8, "Configuration Error: The rules directory or the patterns directory does"},
    {9, "not exist, or one of these directories contains no files."},
    {10, "Check that the directory containing TESSORA.EXE has subdirectories called"},
    {11, "'rules' and 'patterns', and ensure that each of these directories"},
    {12, "contains at least one file."},
    {13, "Then run TESSORA.EXE with the directory containing this executable"},
    {14, "as the working directory. Eg from the DOS prompt, change directory to"},
    {15, "the directory containing TESSORA, and then type TESSORA."},
    {18, "Press ENTER to continue"},
};

char expected_char(int row, int column) {
  for (const auto& [r, text] : ERROR_LINES)
    if (r == row && column >= 1 && column <= static_cast<int>(std::strlen(text)))
      return text[column - 1];
  return ' ';
}

// Runs xdotool with these arguments on the display; true when it succeeded
// within the bounded wait.
bool xdo(const fs::path& xdotool, const std::string& display, std::vector<std::string> args) {
  args.insert(args.begin(), xdotool.string());
  Child child(args, display, fs::path());
  const auto status = child.wait();
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// Up to about ten seconds for a window of this exact title to be there.
bool wait_for_title(const fs::path& xdotool, const std::string& display, const std::string& title) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (xdo(xdotool, display, {"search", "--name", "^" + title + "$"}))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Waits for the window of this exact title and gives it the focus. The
// window can still be replaced while it is being found (xdotool then fails
// with BadWindow), so a failed try is made again, up to five tries.
bool focus_window(const fs::path& xdotool, const std::string& display, const std::string& title) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (xdo(xdotool, display,
            {"search", "--sync", "--onlyvisible", "--name", "^" + title + "$", "windowfocus", "--sync"}))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  return false;
}

// Each test has a virtual X display of its own, and a temporary directory;
// both go when the test ends, however it ends.
class WindowEndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    const auto xvfb = find_program("Xvfb");
    const auto found = find_program("xdotool");
    if (!xvfb || !found)
      GTEST_SKIP() << "needs Xvfb (Debian xvfb) and xdotool on PATH";
    xdotool = *found;
    display = start_xvfb(*xvfb, server);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
  }

  TempDir dir;
  std::optional<Child> server;
  fs::path xdotool;
  std::string display;
};

TEST_F(WindowEndToEnd, ConfigurationErrorShowsAndEnterEndsIt) {
  Child program({TESSORA_PROGRAM}, display, dir.path());
  // Without a window manager the window is given the focus directly; the
  // keys then go to it in order (through XTEST, so the release of Enter
  // after the window has gone is no error), and the shot is taken before
  // Enter ends the program.
  ASSERT_TRUE(focus_window(xdotool, display, "TESSORA - 60 generations/s")) << "no window to focus";
  ASSERT_TRUE(xdo(xdotool, display, {"key", "F12"})) << "xdotool key failed";
  // The title says what F12 did, as it does for F4, F8 and F9.
  EXPECT_TRUE(wait_for_title(xdotool, display, "TESSORA - 60 generations/s - screenshot saved as tessora-shot-0001.png"));
  ASSERT_TRUE(xdo(xdotool, display, {"key", "Return"})) << "xdotool key failed";

  const auto status = program.wait();
  ASSERT_TRUE(status) << "tessora did not end after Enter";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  server->stop();

  Image shot;
  ASSERT_TRUE(read_png(dir.path() / "tessora-shot-0001.png", shot)) << "no screenshot";
  const WindowLayout layout = window_layout(shot.width, shot.height, true);
  ASSERT_GT(layout.width, 0);
  ASSERT_GT(layout.height, 0);

  // Where a pixel of the 640 x 400 picture lands in the window.
  auto window_x = [&](int x) { return layout.x + (2 * x + 1) * layout.width / (2 * SCREEN_WIDTH); };
  auto window_y = [&](int y) { return layout.y + (2 * y + 1) * layout.height / (2 * SCREEN_HEIGHT); };
  const uint32_t blue = TEXT_COLOURS[1];

  // Each cell shows white glyph pixels exactly where the error text has a
  // character; everything else is the blue background. The bottom rows of a
  // cell are left out, where the blinking cursor may be.
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      int white = 0, other = 0;
      for (int y = row * 16 + 1; y <= row * 16 + 12; ++y) {
        for (int x = column * 8; x < column * 8 + 8; ++x) {
          const uint32_t pixel = shot.at(window_x(x), window_y(y));
          if (((pixel >> 16) & 0xFF) >= 0x80 && ((pixel >> 8) & 0xFF) >= 0x80)
            ++white;
          else if (pixel != blue)
            ++other;
        }
      }
      const bool text = expected_char(row, column) != ' ';
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
      EXPECT_EQ(white > 0, text);
      if (!text) {
        EXPECT_EQ(other, 0); // blank cells are pure blue, even after the fit
      }
    }
  }
  // Outside the picture, if the window has bars at all, they are black.
  if (layout.x > 0) {
    EXPECT_EQ(shot.at(0, shot.height / 2), 0u);
  }
  if (layout.y > 0) {
    EXPECT_EQ(shot.at(shot.width / 2, 0), 0u);
  }
}

// On a display no GPU draws for (Xvfb, on a machine without a GPU's render
// node), the window draws into its own surface without loading an OpenGL
// driver to find that out.
TEST_F(WindowEndToEnd, WithoutAGpuNoOpenGlDriverIsLoaded) {
  std::error_code no_devices;
  for (const auto& entry : fs::directory_iterator("/dev/dri", no_devices))
    if (entry.path().filename().string().starts_with("renderD"))
      GTEST_SKIP() << "this machine has a GPU";

  Child program({TESSORA_PROGRAM}, display, dir.path());
  ASSERT_TRUE(wait_for_title(xdotool, display, "TESSORA - 60 generations/s")) << "no window";
  std::ifstream maps("/proc/" + std::to_string(program.pid()) + "/maps");
  std::string line;
  int mapped = 0;
  while (std::getline(maps, line)) {
    ++mapped;
    for (const char* driver : {"libGL", "libEGL", "_dri.so"})
      EXPECT_EQ(line.find(driver), std::string::npos) << line;
  }
  EXPECT_GT(mapped, 0) << "the program's mappings could not be read";
  program.stop();
  server->stop();
}

// The window's own F8 and F9 on the run screen: the grid saved as a pattern
// file, a recording started and stopped, each said in the title.
TEST_F(WindowEndToEnd, F8SavesTheGridAndF9RecordsSayingSoInTheTitle) {
  dir.write("rules/OFF", std::string(256, '\2'));
  dir.write("patterns/GLIDER.LIF", "#D A glider\n#P -1 -1\n.*.\n..*\n***\n");
  Child program({TESSORA_PROGRAM}, display, dir.path());
  ASSERT_TRUE(focus_window(xdotool, display, "TESSORA - 60 generations/s")) << "no window to focus";
  // About, Conway's Life, Setup, Load pattern file, the glider; each title
  // is waited for before the next keys.
  const std::vector<std::vector<std::string>> steps = {
      {"key", "--delay", "100", "Return", "Return", "Return", "Down", "Return", "Return", "Up",
       "F8"},
      {"search", "--sync", "--name",
       "^TESSORA - 60 generations/s - grid saved as patterns/SNAP0001.LIF$"},
      {"key", "F9"},
      {"search", "--sync", "--name",
       "^TESSORA - 60 generations/s - recording tessora-rec-0001.gif \\(F9 stops\\)$"},
      {"key", "--delay", "200", "Right", "Left", "F9"},
      {"search", "--sync", "--name",
       "^TESSORA - 60 generations/s - tessora-rec-0001.gif saved$"},
  };
  for (const std::vector<std::string>& command : steps)
    ASSERT_TRUE(xdo(xdotool, display, command)) << "xdotool " << command[0] << " " << command.back() << " failed";
  program.stop();
  server->stop();

  const std::string snapshot = dir.read("patterns/SNAP0001.LIF");
  EXPECT_EQ(snapshot.rfind("#Life 1.05\n#D TESSORA snapshot of generation ", 0), 0u) << snapshot;
  EXPECT_EQ(std::count(snapshot.begin(), snapshot.end(), '*'), 5) << snapshot;
  EXPECT_EQ(dir.read("tessora-rec-0001.gif").substr(0, 6), "GIF89a");
}

// Started from elsewhere with its directory named and a slow pace: Right, a
// wait and Left leave the counter where the pace says, and F5/F6/F7 change
// the pace the title shows.
TEST_F(WindowEndToEnd, RunsArePacedAndF5F6F7ChangeThePace) {
  const fs::path work = dir.path() / "work";
  fs::create_directories(work / "rules");
  fs::create_directories(work / "patterns");
  std::ofstream(work / "rules" / "OFF.RUL", std::ios::binary) << std::string(256, '\2');
  std::ofstream(work / "patterns" / "GLIDER.LIF") << "#D A small glider\n#N\n#P 0 0\n.*\n..*\n***\n";
  Child program({TESSORA_PROGRAM, "--speed", "10", work.string()}, display, dir.path());
  ASSERT_TRUE(focus_window(xdotool, display, "TESSORA - 10 generations/s")) << "no window to focus";
  // About, Conway's Life, Setup, Load pattern file, the glider: the run
  // screen at generation 0. Once the program waits for Go, two seconds of
  // a run at 10 generations a second. An unpaced run would be thousands of
  // generations on; a stalled one would not have moved.
  ASSERT_TRUE(xdo(xdotool, display, {"key", "--delay", "200", "Return", "Return", "Return", "Down",
                                      "Return", "g", "Return"}));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(xdo(xdotool, display, {"key", "Right"}));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ASSERT_TRUE(xdo(xdotool, display, {"key", "Left"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(xdo(xdotool, display, {"key", "F12"}));

  Image shot;
  for (int attempt = 0; attempt < 100 && !read_png(dir.path() / "work" / "tessora-shot-0001.png", shot);
       ++attempt)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_GT(shot.width, 0) << "no screenshot";
  const WindowLayout layout = window_layout(shot.width, shot.height, true);
  // A frame pixel is a 2 x 2 block of the 640 x 400 picture: its centre.
  const auto lit = [&](int x, int y) {
    const uint32_t pixel = shot.at(layout.x + (2 * x + 1) * layout.width / SCREEN_WIDTH,
                                   layout.y + (2 * y + 1) * layout.height / SCREEN_HEIGHT);
    return ((pixel >> 16) & 0xFF) >= 0x80 && ((pixel >> 8) & 0xFF) >= 0x80;
  };
  const std::string counter = read_graphics_text(lit, 1, 34, 5);
  const int generation = std::atoi(counter.c_str());
  EXPECT_GE(generation, 5) << "counter '" << counter << "'";
  EXPECT_LE(generation, 100) << "counter '" << counter << "'";

  // The screenshot's notice stays after the pace, as F4's, F8's and F9's do.
  const std::string shot_notice = " - screenshot saved as tessora-shot-0001.png";
  for (const auto& [key, pace] : {std::pair{"F6", "TESSORA - 20 generations/s"},
                                  std::pair{"F7", "TESSORA - unlimited"},
                                  std::pair{"F7", "TESSORA - 20 generations/s"},
                                  std::pair{"F5", "TESSORA - 10 generations/s"}}) {
    ASSERT_TRUE(xdo(xdotool, display, {"key", key}));
    const std::string title = pace + shot_notice;
    EXPECT_TRUE(wait_for_title(xdotool, display, title)) << "after " << key << ": " << title;
  }
  program.stop();
  server->stop();
}

} // namespace

// The mouse in a window resized to 1000 x 700, where the 4:3 picture is
// scaled and stretched (aspect correction) between bars: clicks through the
// menus to the pattern editor, a drag draws a row of cells, a right drag
// erases part of it. Then Ctrl+wheel zooms round the pointer (F12 still
// shoots the whole picture), a click draws a cell, a middle drag moves the
// zoomed picture, a click draws another, F3 shows the picture whole again
// and a click draws a third; F8 saves the grid.
TEST_F(WindowEndToEnd, ClicksAndDragsDrawInAScaledAspectCorrectedWindow) {
  dir.write("rules/OFF", std::string(256, '\2'));
  dir.write("patterns/GLIDER.LIF", "#D A glider\n#P -1 -1\n.*.\n..*\n***\n");
  Child program({TESSORA_PROGRAM}, display, dir.path());
  const std::string title = "^TESSORA - 60 generations/s$";
  ASSERT_TRUE(focus_window(xdotool, display, "TESSORA - 60 generations/s")) << "no window to focus";
  ASSERT_TRUE(xdo(xdotool, display, {"search", "--name", title, "windowsize", "--sync", "%1", "1000", "700"}));
  const WindowLayout layout = window_layout(1000, 700, true);
  // The window point at the middle of a picture pixel.
  auto at = [&](int x, int y) {
    return std::vector<std::string>{std::to_string(layout.x + (2 * x + 1) * layout.width / (2 * SCREEN_WIDTH)),
                                    std::to_string(layout.y + (2 * y + 1) * layout.height / (2 * SCREEN_HEIGHT))};
  };
  // Each step waits for the screen before; clicks made before a screen shows
  // are not kept for it.
  std::vector<std::string> script = {"search", "--name", title};
  auto add = [&](std::vector<std::string> words) { script.insert(script.end(), words.begin(), words.end()); };
  auto move = [&](int x, int y) {
    add({"mousemove", "--window", "%1"});
    add(at(x, y));
  };
  auto click = [&](int x, int y) {
    move(x, y);
    add({"click", "1", "sleep", "0.7"});
  };
  click(320, 300);         // the about screen
  click(240, 4 * 16 + 8);  // Conway's Life
  click(400, 4 * 16 + 8);  // Setup starting pattern
  click(240, 4 * 16 + 8);  // Input a pattern
  // Row 102: columns 121 to 141 drawn, 141 back to 131 erased.
  move(2 * 121 + 1, 205);
  add({"mousedown", "1"});
  move(2 * 141 + 1, 205);
  add({"mouseup", "1", "sleep", "0.3"});
  add({"mousedown", "3"});
  move(2 * 131 + 1, 205);
  add({"mouseup", "3", "sleep", "0.3"});
  // The same cell's window point in a zoomed picture: the program takes a
  // pointer at the middle of the window pixel.
  auto zoomed_click = [&](const PictureZoom& zoom, int x, int y) {
    const WindowLayout shown = zoom_layout(layout, zoom);
    add({"mousemove", "--window", "%1", std::to_string(shown.x + (2 * x + 1) * shown.width / (2 * SCREEN_WIDTH)),
         std::to_string(shown.y + (2 * y + 1) * shown.height / (2 * SCREEN_HEIGHT)), "click", "1", "sleep", "0.7"});
  };
  const int wheel_x = layout.x + (2 * 251 + 1) * layout.width / (2 * SCREEN_WIDTH);
  const int wheel_y = layout.y + (2 * 205 + 1) * layout.height / (2 * SCREEN_HEIGHT);
  add({"mousemove", "--window", "%1", std::to_string(wheel_x), std::to_string(wheel_y), "keydown", "ctrl", "click", "4",
       "keyup", "ctrl", "sleep", "0.3", "key", "F12", "sleep", "0.3"});
  const PictureZoom zoomed = zoom_round(layout, {}, 1, wheel_x + 0.5, wheel_y + 0.5);
  zoomed_click(zoomed, 251, 221); // row 110
  add({"mousemove", "--window", "%1", "100", "100", "mousedown", "2", "mousemove", "--window", "%1", "300", "250",
       "mouseup", "2", "sleep", "0.3"});
  zoomed_click(zoom_pan(layout, zoomed, 200, 150), 251, 229); // row 114
  add({"key", "F3", "sleep", "0.3"});
  click(251, 237); // row 118
  add({"key", "Return", "sleep", "0.3", "key", "F8"});
  ASSERT_TRUE(xdo(xdotool, display, script)) << "xdotool failed";
  EXPECT_TRUE(wait_for_title(xdotool, display, "TESSORA - 60 generations/s - grid saved as patterns/SNAP0001.LIF"));
  program.stop();
  server->stop();

  const std::string snapshot = dir.read("patterns/SNAP0001.LIF");
  // Row 102 from column 121, then column 125 of rows 110, 114 and 118: each
  // click reached its cell, zoomed, moved and whole.
  std::string cells = "**********\n";
  for (int row = 103; row <= 118; ++row)
    cells += (row - 102) % 4 == 0 && row >= 110 ? "....*\n" : ".\n";
  EXPECT_NE(snapshot.find("#P -6 2\n" + cells), std::string::npos) << snapshot;

  // The shot taken while zoomed holds the whole picture: row 102 drawn up to
  // column 130, as the unzoomed window shows it.
  Image shot;
  ASSERT_TRUE(read_png(dir.path() / "tessora-shot-0001.png", shot)) << "no screenshot";
  ASSERT_EQ(shot.width, 1000);
  const WindowLayout whole = window_layout(shot.width, shot.height, true);
  auto shot_at = [&](int x, int y) {
    return shot.at(whole.x + (2 * x + 1) * whole.width / (2 * SCREEN_WIDTH),
                   whole.y + (2 * y + 1) * whole.height / (2 * SCREEN_HEIGHT));
  };
  EXPECT_GE(shot_at(2 * 125, 204) & 0xFF, 0xC0u);
  EXPECT_EQ(shot_at(2 * 135, 204), 0u);
  EXPECT_EQ(shot_at(2 * 125, 220), 0u); // row 110 was drawn after the shot
}
