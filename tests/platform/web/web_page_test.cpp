// The web edition in headless Chromium, through the page's scripted mode:
// the page served on 127.0.0.1 shows what tessora-script shows for the same
// keys (text and frame), paces at 60 generations a second by default, keeps
// a saved rule in the browser across a restart, and says when the program
// has ended. Skipped when Chromium or the web build (scripts/build-web.sh)
// is missing.
#include "tests/support/script_runner.h"
#include "tests/support/find_program.h"
#include "tests/support/menu_keys.h"
#include "tests/support/temp_dir.h"
#include "tests/platform/web/web_page_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string GLIDER_RUNNING =
    START + SETUP + LOAD_PATTERN + "DOWN DOWN DOWN ENTER " // GLIDER.LIF
    + "IDLE:3 RIGHT IDLE:20";                               // go for 20 generations
const std::string SAVE_KEPT = START + SAVE_RULE + "\"KEPT\" ENTER";
const std::string LIST_RULES = ABOUT + LOAD_RULE;

struct Scene {
  const char* name;
  std::string keys;
};

TEST_F(WebPage, TextDumpsEqualTheRunners) {
  const Scene scenes[] = {
      {"about screen", ""},
      {"main menu", START},
      {"glider running", GLIDER_RUNNING},
  };
  for (const Scene& scene : scenes) {
    TempDir profile;
    const std::vector<std::string> page = dump_lines(page_dump(profile.path(), scene.keys));
    EXPECT_EQ(page, runner(scene.keys).text) << scene.name;
  }
}

// The scripted mode takes the runner's mouse tokens: the about screen, the
// rule menu and the two menus by clicks, GLIDER.LIF (the fourth name) by a
// double click, Go by a click on its hint.
TEST_F(WebPage, MouseTokensActAsInTheRunner) {
  const std::string keys =
      "CLICK:320,200 CLICK:240,72 CLICK:400,72 CLICK:240,88 DCLICK:40,72 IDLE:3 CLICK:520,248 IDLE:20";
  const std::vector<std::string> page = dump_lines(page_dump(profile_.path(), keys));
  const ScriptRun run = runner(keys);
  EXPECT_EQ(page, run.text);
  EXPECT_EQ(page[4], "                                      5") << page[4];
}

// Real pointer events on the canvas, after the scripted start: a finger's
// tap leaves the about screen, clicks go through the menus to the pattern
// editor, a drag draws row 102 from column 121 to 141 and a right drag
// erases it back to column 131, where the cursor (green) stays. Then the
// page's zoom: Ctrl+wheel, a middle drag and F3.
TEST_F(WebPage, MouseAndTouchOnTheCanvasDrawCells) {
  HeadlessChromium browser(*chromium_, profile_.path());
  ASSERT_TRUE(browser.open(server_->url("tessora.html?" + query("", "text"))));
  ASSERT_FALSE(browser.wait_for(DUMP, PAGE_WAIT).empty());
  const std::string canvas = "document.getElementById('tessora-canvas')";
  auto number = [&](const std::string& expression) {
    return std::stod(browser.evaluate("String(" + expression + ")").value_or("0"));
  };
  // The page lays the picture out again when its box changes (the dump
  // below it appears): the canvas is measured once it has kept its place.
  auto box = [&] {
    return std::vector<double>{number(canvas + ".getBoundingClientRect().left"),
                               number(canvas + ".getBoundingClientRect().top"),
                               number(canvas + ".getBoundingClientRect().width"),
                               number(canvas + ".getBoundingClientRect().height")};
  };
  std::vector<double> placed = box();
  for (int attempt = 0; attempt < 50; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::vector<double> now = box();
    if (now == placed)
      break;
    placed = now;
  }
  const double left = placed[0], top = placed[1], width = placed[2], height = placed[3];
  ASSERT_GT(width, 0);
  auto x = [&](int px) { return left + (px + 0.5) * width / 640; };
  auto y = [&](int py) { return top + (py + 0.5) * height / 400; };
  // Each screen has time to show before the next event: clicks made before
  // a screen shows are not kept for it.
  auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(700)); };
  auto click = [&](int px, int py) {
    ASSERT_TRUE(browser.mouse("mousePressed", x(px), y(py), "left", 1, 1));
    ASSERT_TRUE(browser.mouse("mouseReleased", x(px), y(py), "left", 0, 1));
    settle();
  };
  ASSERT_TRUE(browser.touch("touchStart", x(320), y(200)));
  ASSERT_TRUE(browser.touch("touchEnd", x(320), y(200)));
  settle();
  click(240, 72);  // Conway's Life
  click(400, 72);  // Setup starting pattern
  click(240, 72);  // Input a pattern
  auto drag = [&](const std::string& button, int buttons, int from, int to) {
    ASSERT_TRUE(browser.mouse("mousePressed", x(2 * from + 1), y(205), button, buttons, 1));
    ASSERT_TRUE(browser.mouse("mouseMoved", x(2 * to + 1), y(205), button, buttons, 0));
    ASSERT_TRUE(browser.mouse("mouseReleased", x(2 * to + 1), y(205), button, 0, 1));
  };
  drag("left", 1, 121, 141);
  drag("right", 2, 141, 131);
  settle();
  // The canvas holds the picture enlarged by a whole factor.
  const int scale = static_cast<int>(number(canvas + ".width")) / 640;
  auto colour = [&](int column) {
    const std::string at = std::to_string(2 * column * scale) + "," + std::to_string(204 * scale);
    return browser.evaluate("Array.from(" + canvas + ".getContext('2d').getImageData(" + at +
                            ",1,1).data.slice(0,3)).join(',')")
        .value_or("");
  };
  const std::string white = colour(121), green = colour(131), black = colour(141);
  EXPECT_EQ(colour(120), black);
  for (int column = 121; column <= 130; ++column)
    EXPECT_EQ(colour(column), white) << column;
  EXPECT_NE(white, black);
  EXPECT_NE(green, black);
  EXPECT_NE(green, white);
  for (int column = 132; column <= 141; ++column)
    EXPECT_EQ(colour(column), black) << column;

  // Ctrl+wheel zooms the picture twice round the pointer, as shown only; a
  // click on row 110 there reaches that row's cell, and F3 shows the
  // picture whole again.
  ASSERT_TRUE(browser.wheel(x(251), y(205), -100, 2));
  settle();
  EXPECT_EQ(number(canvas + ".getBoundingClientRect().width"), 2 * width);
  const double zoomed_left = number(canvas + ".getBoundingClientRect().left"),
               zoomed_top = number(canvas + ".getBoundingClientRect().top");
  const double zoomed_x = zoomed_left + (251 + 0.5) * 2 * width / 640,
               zoomed_y = zoomed_top + (221 + 0.5) * 2 * height / 400;
  ASSERT_TRUE(browser.mouse("mousePressed", zoomed_x, zoomed_y, "left", 1, 1));
  ASSERT_TRUE(browser.mouse("mouseReleased", zoomed_x, zoomed_y, "left", 0, 1));
  settle();
  const std::string row_110 = std::to_string(250 * scale) + "," + std::to_string(220 * scale);
  EXPECT_EQ(browser.evaluate("Array.from(" + canvas + ".getContext('2d').getImageData(" + row_110 +
                             ",1,1).data.slice(0,3)).join(',')"),
            white);
  // A middle drag moves the zoomed picture by as much.
  ASSERT_TRUE(browser.mouse("mousePressed", x(320), y(200), "middle", 4, 1));
  ASSERT_TRUE(browser.mouse("mouseMoved", x(320) - 40, y(200) - 30, "middle", 4, 0));
  ASSERT_TRUE(browser.mouse("mouseReleased", x(320) - 40, y(200) - 30, "middle", 0, 1));
  settle();
  EXPECT_EQ(number(canvas + ".getBoundingClientRect().left"), zoomed_left - 40);
  EXPECT_EQ(number(canvas + ".getBoundingClientRect().top"), zoomed_top - 30);
  ASSERT_TRUE(browser.press("F3", 114));
  settle();
  EXPECT_EQ(number(canvas + ".getBoundingClientRect().width"), width);
  EXPECT_EQ(number(canvas + ".getBoundingClientRect().left"), left);
}

TEST_F(WebPage, ABadTokenIsReportedAndTheProgramDoesNotStart) {
  HeadlessChromium browser(*chromium_, profile_.path());
  ASSERT_TRUE(browser.open(server_->url("tessora.html?" + query("ENTER NOSUCHKEY", "text"))));
  EXPECT_EQ(browser.wait_for(DUMP, PAGE_WAIT), "tessora: unknown key token \"NOSUCHKEY\"\n");
  EXPECT_EQ(browser.evaluate("document.getElementById('ended').hidden ? '' : 'ended'"), "ended");
}

TEST_F(WebPage, GliderRunScreenCountsGenerationsAndCells) {
  const std::vector<std::string> page = dump_lines(page_dump(profile_.path(), GLIDER_RUNNING));
  EXPECT_EQ(page[0], "                                 Time:-");
  EXPECT_EQ(page[1], "                                     21");
  EXPECT_EQ(page[3], "                                 Cells:-");
  EXPECT_EQ(page[4], "                                      5");
}

TEST_F(WebPage, FrameDumpEqualsTheRunners) {
  const std::string page = page_dump(profile_.path(), GLIDER_RUNNING, "frame");
  ASSERT_EQ(page.size(), 2u * 65536);
  EXPECT_EQ(page, hex(runner(GLIDER_RUNNING).frame));
}

TEST_F(WebPage, SavedRuleIsStillThereAfterTheBrowserRestarts) {
  page_dump(profile_.path(), SAVE_KEPT);
  const std::vector<std::string> listed = dump_lines(page_dump(profile_.path(), LIST_RULES));
  runner(SAVE_KEPT);
  EXPECT_EQ(listed, runner(LIST_RULES).text);
  EXPECT_TRUE(lists(listed, "KEPT"));
  // and it loads back as the runner loads it.
  const std::string load_kept = LIST_RULES + "\"KEPT\" ENTER " + DISPLAY_RULE;
  EXPECT_EQ(dump_lines(page_dump(profile_.path(), load_kept)), runner(load_kept).text);

  TempDir fresh; // another browser profile has only the demo rules
  const std::vector<std::string> elsewhere = dump_lines(page_dump(fresh.path(), LIST_RULES));
  EXPECT_TRUE(lists(elsewhere, "LIFE"));
  EXPECT_FALSE(lists(elsewhere, "KEPT"));
}

TEST_F(WebPage, TitleShowsThePaceAndTheButtonsChangeIt) {
  HeadlessChromium browser(*chromium_, profile_.path());
  ASSERT_TRUE(browser.open(server_->url("tessora.html?" + query("ENTER", "text"))));
  ASSERT_FALSE(browser.wait_for(DUMP, PAGE_WAIT).empty());
  EXPECT_EQ(browser.evaluate("document.title"), "TESSORA - 60 generations/s");
  // The buttons under the picture do what the keys do, along the window's
  // ladder.
  const auto click = [&](const std::string& hotkey) {
    return browser.evaluate("document.querySelector('button[data-hotkey=" + hotkey +
                            "]').click(), document.title");
  };
  EXPECT_EQ(click("PACE_FASTER"), "TESSORA - 120 generations/s");
  EXPECT_EQ(click("PACE_SLOWER"), "TESSORA - 60 generations/s");
  EXPECT_EQ(click("PACE_SLOWER"), "TESSORA - 30 generations/s");
  EXPECT_EQ(click("PACE_UNLIMITED"), "TESSORA - unlimited");
  EXPECT_EQ(click("PACE_UNLIMITED"), "TESSORA - 30 generations/s");
}

TEST_F(WebPage, QuitSaysTheProgramHasEnded) {
  HeadlessChromium browser(*chromium_, profile_.path());
  const std::string quit = START + "UP ENTER"; // Up wraps round to Quit
  ASSERT_TRUE(browser.open(server_->url("tessora.html?" + query(quit, "text"))));
  const std::string ended = browser.wait_for(
      "document.getElementById('ended').hidden ? '' : document.getElementById('ended').textContent",
      PAGE_WAIT);
  EXPECT_EQ(ended.substr(0, 17), "TESSORA has ended");
}

// Files dropped onto the page go into rules/ or patterns/ by their kind,
// stay in the browser and appear in the choosers of the next start.
TEST_F(WebPage, DroppedFilesJoinTheirDirectoriesAndStay) {
  TempDir files;
  files.write("MYRULE", std::string(255, '\2') + '\1');
  files.write("BLOCK.LIF", "#D A block.\n#P 0 0\n**\n**\n");
  files.write("TEXTRULE", "B36/S23\n");
  files.write(".HIDDEN", std::string(256, '\1'));
  {
    HeadlessChromium browser(*chromium_, profile_.path());
    ASSERT_TRUE(browser.open(server_->url("tessora.html?" + query("", "text"))));
    ASSERT_FALSE(browser.wait_for(DUMP, PAGE_WAIT).empty());
    ASSERT_TRUE(browser.drop(
        {files.file("MYRULE"), files.file("BLOCK.LIF"), files.file("TEXTRULE"), files.file(".HIDDEN")}));
    // The rule list is made again once the files are stored.
    EXPECT_EQ(browser.wait_for("Array.from(document.getElementById('rule-files').options)"
                               ".some(o => o.text === 'MYRULE') ? 'listed' : ''",
                               PAGE_WAIT),
              "listed");
    EXPECT_EQ(browser.evaluate("FS.readdir('/tessora/patterns').includes('BLOCK.LIF') && "
                               "!FS.readdir('/tessora/rules').includes('BLOCK.LIF') && "
                               "FS.readdir('/tessora/rules').includes('TEXTRULE') && "
                               "!FS.readdir('/tessora/rules').includes('.HIDDEN') ? 'sorted' : ''"),
              "sorted");
  }
  const std::vector<std::string> rules = dump_lines(page_dump(profile_.path(), LIST_RULES));
  EXPECT_TRUE(lists(rules, "MYRULE"));
  EXPECT_FALSE(lists(rules, "BLOCK.LIF"));
  const std::string load_block = START + SETUP + LOAD_PATTERN + "B L O";
  const std::vector<std::string> patterns = dump_lines(page_dump(profile_.path(), load_block));
  EXPECT_EQ(patterns[14].substr(0, 12), "\xE2\x95\x91 A block.") << patterns[14];
}

// Files dropped while the program is still loading wait for it and are
// then filed; rule text longer than a rule file, which Load Rule refuses,
// is filed as a pattern.
TEST_F(WebPage, FilesDroppedBeforeStartUpWaitAndOverlongRuleTextIsNoRule) {
  TempDir files;
  files.write("EARLYRULE", std::string(255, '\2') + '\1');
  files.write("LONGTEXT", "B3/S23" + std::string(300, ' '));
  HeadlessChromium browser(*chromium_, profile_.path());
  server_->hold_program(true);
  ASSERT_TRUE(browser.open(server_->url("tessora.html?" + query("", "text"))));
  ASSERT_EQ(browser.wait_for("typeof Module === 'object' && document.readyState === 'complete' ? 'loaded' : ''",
                             PAGE_WAIT),
            "loaded");
  ASSERT_TRUE(browser.drop({files.file("EARLYRULE"), files.file("LONGTEXT")}));
  EXPECT_EQ(browser.evaluate("Module.calledRun ? 'started' : 'waiting'"), "waiting");
  server_->hold_program(false);
  // The directories are there only once the program has started.
  EXPECT_EQ(browser.wait_for("(() => { try { return FS.readdir('/tessora/rules').includes('EARLYRULE') && "
                             "FS.readdir('/tessora/patterns').includes('LONGTEXT') && "
                             "!FS.readdir('/tessora/rules').includes('LONGTEXT') ? 'filed' : ''; } "
                             "catch (error) { return ''; } })()",
                             PAGE_WAIT),
            "filed");
}

// Real key events, after the scripted start: the pace keys change the
// title, the program's keys reach it (here up to Quit).
TEST_F(WebPage, KeysPressedOnThePageReachThePaceAndTheProgram) {
  HeadlessChromium browser(*chromium_, profile_.path());
  ASSERT_TRUE(browser.open(server_->url("tessora.html?" + query("", "text"))));
  ASSERT_FALSE(browser.wait_for(DUMP, PAGE_WAIT).empty());
  const std::string title = "document.title";
  ASSERT_TRUE(browser.press("F6", 117));
  EXPECT_EQ(browser.evaluate(title), "TESSORA - 120 generations/s");
  ASSERT_TRUE(browser.press("F5", 116));
  ASSERT_TRUE(browser.press("F5", 116));
  EXPECT_EQ(browser.evaluate(title), "TESSORA - 30 generations/s");
  ASSERT_TRUE(browser.press("F7", 118));
  EXPECT_EQ(browser.evaluate(title), "TESSORA - unlimited");
  ASSERT_TRUE(browser.press("F7", 118));
  // A held key steps once, whatever its repeats.
  ASSERT_TRUE(browser.press("F6", 117, 5));
  EXPECT_EQ(browser.evaluate(title), "TESSORA - 60 generations/s");
  ASSERT_TRUE(browser.press("F5", 116, 3));
  EXPECT_EQ(browser.evaluate(title), "TESSORA - 30 generations/s");

  for (const auto& [key, code] : {std::pair{"Enter", 13}, {"Enter", 13}, {"ArrowUp", 38}, {"Enter", 13}})
    ASSERT_TRUE(browser.press(key, code));
  EXPECT_EQ(browser.wait_for("document.getElementById('ended').hidden ? '' : 'ended'", PAGE_WAIT), "ended");
}

} // namespace
