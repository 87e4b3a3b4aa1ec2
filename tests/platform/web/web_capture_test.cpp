// The window's tools in the page, in headless Chromium: F9 records the
// graphics screen as the window's recorder does, F8 saves the grid as a
// pattern file that loads back cell for cell, F4 draws the population into
// a PNG, each kept in the working directory, and the status line says what
// they did.
#include "capture/gif_frames.h"
#include "capture/gif_recorder.h"
#include "platform/display/palette.h"
#include "platform/frame.h"
#include "tests/platform/web/web_page_fixture.h"
#include "tests/support/gif_read.h"
#include "tests/support/menu_keys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

const std::string FACTS = "document.getElementById('facts').textContent";
// The glider, run for 20 generations and halted.
const std::string GLIDER_HALTED =
    START + SETUP + LOAD_PATTERN + "DOWN DOWN DOWN ENTER IDLE:3 RIGHT IDLE:20 LEFT";

// The positions of the live cells' pixels in the grid's part of a frame
// (white as a redraw draws them, or as a step does).
std::set<std::pair<int, int>> live_pixels(const std::string& frame) {
  std::set<std::pair<int, int>> live;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 255; ++x) {
      const auto pixel = static_cast<unsigned char>(frame.at(static_cast<size_t>(y * 320 + x)));
      if (pixel == 15 || pixel == 31)
        live.insert({x, y});
    }
  return live;
}

// The bytes of a frame dumped as hexadecimal.
std::string unhex(const std::string& text) {
  std::string bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2)
    bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  return bytes;
}

// A file the browser saved into the downloads directory, once it is there
// whole (Chromium writes it under another name first); empty when it does
// not come. Asked while the browser runs: one closed before it has written
// a download leaves none.
std::string downloaded(const TempDir& downloads, const std::string& name) {
  for (int i = 0; i < 600 && !fs::exists(downloads.path() / name); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return downloads.read(name);
}

// Each key of a recording, pressed once the picture before it has been
// shown a while: the page's GIF must hold the picture that each leaves, as
// the runner dumps it for the same keys, each for the time it was shown.
struct RecordedKey {
  std::string key;
  int code;
  std::string script; // the same key in the runner's script
};

TEST_F(WebPage, F9RecordsEachPictureShownAsTheWindowsRecorderDoes) {
  const std::vector<RecordedKey> keys = {
      {"ArrowUp", 38, "UP"}, {"ArrowUp", 38, "UP"},
      // A generation, then the main menu: a text screen, which pauses the
      // recording; Continue shows the grid as it was left.
      {"Escape", 27, "ESC"}, {"ArrowDown", 40, "DOWN"}, {"Enter", 13, "ENTER"},
      {"ArrowUp", 38, "UP"}};
  constexpr size_t MENU_KEY = 2, CONTINUE_KEY = 4;
  const auto shown = std::chrono::milliseconds(500);
  const auto in_menu = std::chrono::seconds(4);

  TempDir downloads;
  std::string kept, offered;
  {
    HeadlessChromium browser(*chromium_, profile_.path());
    ASSERT_TRUE(browser.allow_downloads(downloads.path()));
    ASSERT_TRUE(browser.open(server_->url("tessora.html?" + query(GLIDER_HALTED, "text"))));
    ASSERT_FALSE(browser.wait_for(DUMP, PAGE_WAIT).empty());
    ASSERT_TRUE(browser.press("F9", 120));
    EXPECT_EQ(browser.wait_for(FACTS + ".includes('recording') ? " + FACTS + " : ''", PAGE_WAIT),
              "60 generations/s - recording tessora-rec-0001.gif (F9 stops)");
    for (size_t i = 0; i < keys.size(); ++i) {
      std::this_thread::sleep_for(i == CONTINUE_KEY - 1 ? in_menu : shown);
      ASSERT_TRUE(browser.press(keys[i].key, keys[i].code));
    }
    std::this_thread::sleep_for(shown);
    ASSERT_TRUE(browser.press("F9", 120));
    EXPECT_EQ(browser.wait_for(FACTS + ".includes('saved') ? " + FACTS + " : ''", PAGE_WAIT),
              "60 generations/s - tessora-rec-0001.gif saved");
    kept = browser.wait_for(
        "(() => { try { return Array.from(FS.readFile('/tessora/tessora-rec-0001.gif'),"
        " b => b.toString(16).padStart(2, '0')).join(''); } catch (e) { return ''; } })()",
        PAGE_WAIT);
    EXPECT_EQ(browser.evaluate("new Promise(done => Module.tessoraPage.whenStored(() => done('stored')))"), "stored");
    offered = downloaded(downloads, "tessora-rec-0001.gif");
  }
  // Offered for download as it is kept in the working directory.
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(hex(offered), kept);

  // The pictures the keys leave on the graphics screen: the halted grid,
  // then after each key but the one that leaves the menu on the screen.
  std::vector<std::string> pictures;
  std::string script = GLIDER_HALTED;
  pictures.push_back(runner(script).frame.substr(0, FRAME_PICTURE_BYTES));
  for (size_t i = 0; i < keys.size(); ++i) {
    script += " " + keys[i].script;
    if (i != MENU_KEY && i != MENU_KEY + 1)
      pictures.push_back(runner(script).frame.substr(0, FRAME_PICTURE_BYTES));
  }

  const GifRead gif = gif_read((downloads.path() / "tessora-rec-0001.gif").string());
  ASSERT_TRUE(gif.ok);
  EXPECT_EQ(gif.width, 320);
  EXPECT_EQ(gif.height, 200);
  EXPECT_EQ(gif.loops, 0);
  EXPECT_EQ(gif.palette, std::vector<uint32_t>(vga_default_palette(), vga_default_palette() + 256));
  ASSERT_EQ(gif.frames.size(), pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    const GifFrame& frame = gif.frames[i];
    EXPECT_EQ(std::string(frame.picture.begin(), frame.picture.end()), pictures[i]) << "frame " << i;
    const auto* before = reinterpret_cast<const uint8_t*>(pictures[i > 0 ? i - 1 : 0].data());
    const GifRect rect = gif_frame_rect(before, reinterpret_cast<const uint8_t*>(pictures[i].data()), i == 0);
    EXPECT_EQ((GifRect{frame.left, frame.top, frame.width, frame.height}), rect) << "frame " << i;
    EXPECT_GE(frame.delay_cs, GIF_MIN_DELAY_CS) << "frame " << i;
  }
  // Each picture lasted at least until the next key; the menu's time is
  // left out of the picture before it.
  EXPECT_GE(gif.frames[1].delay_cs, 45);
  EXPECT_LT(gif.frames[MENU_KEY].delay_cs, 350);
}

// Started by its button, a recording still on when the program ends is
// kept and offered, as F9 would have kept it.
TEST_F(WebPage, ARecordingOnWhenTheProgramEndsIsKept) {
  TempDir downloads;
  {
    HeadlessChromium browser(*chromium_, profile_.path());
    ASSERT_TRUE(browser.allow_downloads(downloads.path()));
    ASSERT_TRUE(browser.open(server_->url("tessora.html?" + query(GLIDER_HALTED, "text"))));
    ASSERT_FALSE(browser.wait_for(DUMP, PAGE_WAIT).empty());
    browser.evaluate("document.querySelector('button[data-hotkey=RECORD]').click()");
    EXPECT_EQ(browser.wait_for(FACTS + ".includes('recording') ? " + FACTS + " : ''", PAGE_WAIT),
              "60 generations/s - recording tessora-rec-0001.gif (F9 stops)");
    // To the main menu, then up round to Quit.
    for (const auto& [key, code] : {std::pair{"Escape", 27}, {"ArrowUp", 38}, {"Enter", 13}})
      ASSERT_TRUE(browser.press(key, code));
    EXPECT_FALSE(browser.wait_for("document.getElementById('ended').hidden ? '' : 'ended'", PAGE_WAIT).empty());
    EXPECT_EQ(browser.evaluate("new Promise(done => Module.tessoraPage.whenStored(() => done("
                               "FS.readdir('/tessora').filter(n => n.endsWith('.gif')).join())))"),
              "tessora-rec-0001.gif");
    ASSERT_FALSE(downloaded(downloads, "tessora-rec-0001.gif").empty());
  }
  const GifRead gif = gif_read((downloads.path() / "tessora-rec-0001.gif").string());
  ASSERT_TRUE(gif.ok);
  ASSERT_EQ(gif.frames.size(), 1u);
  const std::string halted = runner(GLIDER_HALTED).frame.substr(0, FRAME_PICTURE_BYTES);
  EXPECT_EQ(std::string(gif.frames[0].picture.begin(), gif.frames[0].picture.end()), halted);
}

TEST_F(WebPage, F8SavesTheGridAsAPatternThatLoadsBackCellForCell) {
  std::string snapshot, halted;
  TempDir downloads;
  {
    HeadlessChromium browser(*chromium_, profile_.path());
    ASSERT_TRUE(browser.allow_downloads(downloads.path()));
    ASSERT_TRUE(browser.open(server_->url("tessora.html?" + query(GLIDER_HALTED, "frame"))));
    halted = unhex(browser.wait_for(DUMP, PAGE_WAIT));
    ASSERT_EQ(halted.size(), 65536u);
    ASSERT_TRUE(browser.press("F8", 119));
    snapshot = browser.wait_for(
        "FS.readdir('/tessora/patterns').includes('SNAP0001.LIF') ? "
        "new TextDecoder().decode(FS.readFile('/tessora/patterns/SNAP0001.LIF')) : ''",
        PAGE_WAIT);
    EXPECT_EQ(browser.evaluate(FACTS), "60 generations/s - grid saved as patterns/SNAP0001.LIF");
    // A second one takes the next number.
    ASSERT_TRUE(browser.press("F8", 119));
    EXPECT_EQ(browser.wait_for("FS.readdir('/tessora/patterns').includes('SNAP0002.LIF') ? 'next' : ''", PAGE_WAIT),
              "next");
    EXPECT_EQ(browser.evaluate("new Promise(done => Module.tessoraPage.whenStored(() => done('stored')))"), "stored");
    // Each was offered for download, as it is in the working directory.
    EXPECT_EQ(downloaded(downloads, "SNAP0001.LIF"), snapshot);
    EXPECT_FALSE(downloaded(downloads, "SNAP0002.LIF").empty());
  }
  EXPECT_TRUE(snapshot.starts_with("#Life 1.05\n#D TESSORA snapshot of generation 21\n#D Rule: B3/S23\n#P "))
      << snapshot;
  demo_.write("patterns/SNAP0001.LIF", snapshot);
  const ScriptRun loaded = runner(START + SETUP + LOAD_PATTERN + "\"SNAP\" ENTER IDLE:3");
  EXPECT_FALSE(live_pixels(halted).empty());
  EXPECT_EQ(live_pixels(loaded.frame), live_pixels(halted));
  // The snapshot stays in the browser and the page's own browser lists it.
  const std::vector<std::string> listed =
      dump_lines(page_dump(profile_.path(), START + SETUP + LOAD_PATTERN + "\"SNAP\""));
  EXPECT_TRUE(lists(listed, "SNAP0001.LIF"));
}

TEST_F(WebPage, F4PlotsThePopulationAsAPicture) {
  HeadlessChromium browser(*chromium_, profile_.path());
  ASSERT_TRUE(browser.open(server_->url("tessora.html?" + query("", "text"))));
  ASSERT_FALSE(browser.wait_for(DUMP, PAGE_WAIT).empty());
  // Before any run there is nothing to plot, and no file.
  ASSERT_TRUE(browser.press("F4", 115));
  EXPECT_EQ(browser.evaluate(FACTS), "60 generations/s - no plot: no generation has been computed yet");
  EXPECT_EQ(browser.evaluate("FS.readdir('/tessora').filter(n => n.startsWith('tessora-plot')).join()"), "");

  TempDir run_profile, downloads;
  HeadlessChromium running(*chromium_, run_profile.path());
  ASSERT_TRUE(running.allow_downloads(downloads.path()));
  ASSERT_TRUE(running.open(server_->url("tessora.html?" + query(GLIDER_HALTED, "text"))));
  ASSERT_FALSE(running.wait_for(DUMP, PAGE_WAIT).empty());
  ASSERT_TRUE(running.press("F4", 115));
  EXPECT_EQ(running.evaluate(FACTS), "60 generations/s - population plotted in tessora-plot-0001.png");
  // The picture: 800 x 500, with the three curves' colours on white.
  const std::string picture = running.wait_for(
      "(async () => { let bytes; try { bytes = FS.readFile('/tessora/tessora-plot-0001.png'); } catch (e) { return ''; }"
      " if (!bytes.length) return '';"
      " const image = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));"
      " const canvas = new OffscreenCanvas(image.width, image.height); const g = canvas.getContext('2d');"
      " g.drawImage(image, 0, 0); const data = g.getImageData(0, 0, image.width, image.height).data;"
      " const has = (r, gr, b) => { for (let i = 0; i < data.length; i += 4)"
      "   if (data[i] === r && data[i + 1] === gr && data[i + 2] === b) return 1; return 0; };"
      " return image.width + 'x' + image.height + ' white ' + has(255, 255, 255) + ' cells ' + has(0, 0, 200) +"
      "   ' births ' + has(30, 160, 40) + ' deaths ' + has(200, 40, 40); })()",
      PAGE_WAIT);
  EXPECT_EQ(picture, "800x500 white 1 cells 1 births 1 deaths 1");
  // Offered for download as it is kept.
  const std::string offered = downloaded(downloads, "tessora-plot-0001.png");
  EXPECT_EQ(running.evaluate("String(FS.readFile('/tessora/tessora-plot-0001.png').length)"),
            std::to_string(offered.size()));
  EXPECT_TRUE(offered.starts_with("\x89PNG"));
}

} // namespace
