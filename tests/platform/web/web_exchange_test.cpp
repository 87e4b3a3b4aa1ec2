// The page's own ways in and out, in headless Chromium: the status line
// under the picture, files opened with the chooser and text pasted, and
// share links, which carry the rule and the starting pattern from one
// browser to another. What the program makes of the files is compared with
// tessora-script on the same files.
#include "tests/platform/web/web_page_fixture.h"
#include "tests/support/menu_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string FACTS = "document.getElementById('facts').textContent";
const std::string STATUS = "document.getElementById('status').textContent";

// A string as a JavaScript literal, for the expressions the tests evaluate.
std::string js_string(const std::string& text) {
  std::string out = "'";
  for (const unsigned char c : text) {
    if (c == '\'' || c == '\\' || c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "'";
}

// The page's file, or "(missing)".
std::string page_file(HeadlessChromium& browser, const std::string& path) {
  return browser
      .evaluate("(() => { try { return new TextDecoder().decode(FS.readFile('/tessora/" + path +
                "')); } catch (e) { return '(missing)'; } })()")
      .value_or("(no answer)");
}

// Waits until the page has written its files to the browser's store, so
// that a browser closed after it keeps them.
void wait_until_stored(HeadlessChromium& browser) {
  EXPECT_EQ(browser.evaluate("new Promise(done => Module.tessoraPage.whenStored(() => done('stored')))"), "stored");
}

// Opens the page with a scripted start and waits for its dump.
bool start_page(HeadlessChromium& browser, const std::string& url) {
  return browser.open(url) && !browser.wait_for(DUMP, PAGE_WAIT).empty();
}

// A page without its program (tessora.js and tessora.wasm) never gets a
// picture: its status line says it is loading. With the program, it says
// the pace, step by step along the ladder, as the title does.
TEST_F(WebPage, StatusLineSaysLoadingThenThePaceAtEachStep) {
  {
    TempDir bare;
    for (const char* name : {"tessora.html", "tessora_page.js", "tessora_exchange.js"})
      fs::copy_file(web_build() / name, bare.path() / name);
    PageServer server(bare.path());
    HeadlessChromium browser(*chromium_, profile_.path());
    ASSERT_TRUE(browser.open(server.url("tessora.html")));
    EXPECT_EQ(browser.wait_for("document.readyState === 'complete' ? " + FACTS + " : ''", PAGE_WAIT),
              "Loading TESSORA\xE2\x80\xA6");
  }
  HeadlessChromium browser(*chromium_, profile_.path());
  ASSERT_TRUE(start_page(browser, server_->url("tessora.html?" + query("ENTER", "text"))));
  EXPECT_EQ(browser.evaluate(FACTS), "60 generations/s");
  const auto click = [&](const std::string& hotkey) {
    return browser.evaluate("document.querySelector('button[data-hotkey=" + hotkey + "]').click(), " + FACTS);
  };
  for (int i = 0; i < 6; ++i)
    click("PACE_SLOWER");
  EXPECT_EQ(browser.evaluate(FACTS), "1 generation/s");
  for (const char* pace : {"2 generations/s", "5 generations/s", "10 generations/s", "20 generations/s",
                           "30 generations/s", "60 generations/s", "120 generations/s", "250 generations/s",
                           "500 generations/s", "1000 generations/s", "2000 generations/s", "5000 generations/s",
                           "10000 generations/s", "unlimited"}) {
    EXPECT_EQ(click("PACE_FASTER"), pace);
    EXPECT_EQ(browser.evaluate("document.title"), std::string("TESSORA - ") + pace);
  }
  EXPECT_EQ(click("PACE_UNLIMITED"), "10000 generations/s");
}

// A rule and a pattern chosen with the file chooser, and a rule and a
// pattern pasted as text, land where dropped files do, under the names the
// page offers; the program then runs them as tessora-script runs the same
// files.
TEST_F(WebPage, OpenedAndPastedFilesRunAsTheRunnerRunsThem) {
  const std::string rule_text = "B36/S245\n";
  const std::string rle = "#N ZGlider\n#C a glider, pasted\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
  TempDir files;
  files.write("OPENRULE", "B36/S2\n");
  files.write("OPENED.LIF", "#D A block.\n#P 0 0\n**\n**\n");
  {
    HeadlessChromium browser(*chromium_, profile_.path());
    ASSERT_TRUE(start_page(browser, server_->url("tessora.html?" + query("", "text"))));
    ASSERT_TRUE(browser.choose_files("#file-chooser", {files.file("OPENRULE"), files.file("OPENED.LIF")}));
    EXPECT_EQ(browser.wait_for("FS.readdir('/tessora/patterns').includes('OPENED.LIF') && "
                               "FS.readdir('/tessora/rules').includes('OPENRULE') ? 'both' : ''",
                               PAGE_WAIT),
              "both");

    struct Paste {
      std::string text, offered, where;
    };
    for (const Paste& paste : {Paste{rle, "ZGlider.rle", "Add the pasted pattern to patterns/ as"},
                               Paste{rule_text, "B36S245", "Add the pasted rule to rules/ as"},
                               Paste{"OO\nOO\n", "PASTED.cells", "Add the pasted pattern to patterns/ as"}}) {
      ASSERT_TRUE(browser.evaluate("(() => { const data = new DataTransfer(); data.setData('text/plain', " +
                                   js_string(paste.text) +
                                   "); document.body.dispatchEvent(new ClipboardEvent('paste', "
                                   "{clipboardData: data, bubbles: true})); return 'pasted'; })()"));
      EXPECT_EQ(browser.evaluate("document.getElementById('paste-name').value"), paste.offered);
      EXPECT_EQ(browser.evaluate("document.getElementById('paste-what').textContent"), paste.where);
      // The name offered is taken.
      browser.evaluate("document.querySelector('#paste-form button[type=submit]').click(), ''");
    }
    EXPECT_EQ(browser.wait_for("FS.readdir('/tessora/rules').includes('B36S245') && "
                               "FS.readdir('/tessora/patterns').includes('PASTED.cells') ? 'all' : ''",
                               PAGE_WAIT),
              "all");
    EXPECT_EQ(page_file(browser, "patterns/ZGlider.rle"), rle);
    EXPECT_EQ(page_file(browser, "patterns/PASTED.cells"), "OO\nOO\n");
    wait_until_stored(browser);

    // A name a dropped file could not have is refused as it would be.
    browser.evaluate("(() => { const data = new DataTransfer(); data.setData('text/plain', 'B3/S23');"
                     "document.body.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true}));"
                     "document.getElementById('paste-name').value = '../B3S23';"
                     "document.querySelector('#paste-form button[type=submit]').click(); return ''; })()");
    EXPECT_EQ(browser.wait_for(STATUS + ".includes('was not added') ? " + STATUS + " : ''", PAGE_WAIT),
              "../B3S23 was not added: its name cannot be a file of TESSORA's directories.");
  }
  demo_.write("rules/OPENRULE", files.read("OPENRULE"));
  demo_.write("patterns/OPENED.LIF", files.read("OPENED.LIF"));
  demo_.write("rules/B36S245", rule_text);
  demo_.write("patterns/ZGlider.rle", rle);
  demo_.write("patterns/PASTED.cells", "OO\nOO\n");
  const std::string run = " IDLE:3 RIGHT IDLE:12";
  for (const std::string& keys :
       {ABOUT + LOAD_RULE + "\"B36\" ENTER " + SETUP + LOAD_PATTERN + "\"ZG\" ENTER" + run,
        ABOUT + LOAD_RULE + "\"OPENR\" ENTER " + SETUP + LOAD_PATTERN + "\"OPENED\" ENTER" + run,
        START + SETUP + LOAD_PATTERN + "\"PASTED\" ENTER" + run}) {
    TempDir profile;
    fs::copy(profile_.path(), profile.path(), fs::copy_options::recursive);
    const ScriptRun expected = runner(keys);
    EXPECT_EQ(dump_lines(page_dump(profile.path(), keys)), expected.text) << keys;
    EXPECT_TRUE(page_dump(profile.path(), keys, "frame") == hex(expected.frame)) << keys;
  }
}

// The link made in one browser, opened in a fresh one (with the scripted
// mode's query), gives the same rule, the same starting pattern and so the
// same run as the original files; a second link replaces the first one's
// files.
TEST_F(WebPage, AShareLinkCarriesTheRuleAndThePatternToAnotherBrowser) {
  struct Share {
    const char* name;
    std::string rule_keys;   // to the main menu with the rule
    std::string pattern;     // typed in the pattern browser
    std::string rule_part;   // how the link begins
  };
  const Share shares[] = {
      {"MOVE and the gun", ABOUT + LOAD_RULE + "\"MOVE\" ENTER ", "GUN", "#rule=B368%2FS245&rle=%23CXRLE"},
      {"an edited rule and the R-pentomino", ABOUT + CUSTOMISE + "RIGHT SPACE ENTER ", "RPENTO", "#rule=MAP"},
      {"isotropic letters and a plaintext", ABOUT + LOAD_RULE + "\"ISO\" ENTER ", "hwss", "#rule=B3%2FS2-i34q&rle="},
      // The soup, too large for a short link as RLE, by its name.
      {"the soup", START, "SOUP", "#rule=B3%2FS23&demo=SOUP.LIF"},
  };
  const std::string run = " IDLE:3 RIGHT IDLE:30";
  std::string earlier_rule;
  TempDir second; // a profile that opens every link in turn
  for (const Share& share : shares) {
    const std::string keys = share.rule_keys + SETUP + LOAD_PATTERN + "\"" + share.pattern + "\" ENTER" + run;
    std::string link;
    {
      TempDir profile;
      HeadlessChromium browser(*chromium_, profile.path());
      ASSERT_TRUE(start_page(browser, server_->url("tessora.html?" + query(keys, "text")))) << share.name;
      link = browser.evaluate("document.getElementById('copy-link').click(), "
                              "document.getElementById('share-link').value")
                 .value_or("");
    }
    const std::string page = server_->url("tessora.html");
    ASSERT_TRUE(link.starts_with(page + share.rule_part)) << share.name << ": " << link;
    EXPECT_LT(link.size(), 2000u) << share.name;

    const std::string shared_keys =
        ABOUT + LOAD_RULE + "\"SHARED\" ENTER " + SETUP + LOAD_PATTERN + "\"SHARED\" ENTER" + run;
    HeadlessChromium browser(*chromium_, second.path());
    ASSERT_TRUE(browser.open(page + "?" + query(shared_keys, "frame") + link.substr(page.size())));
    const std::string dump = browser.wait_for(DUMP, PAGE_WAIT);
    EXPECT_TRUE(dump == hex(runner(keys).frame)) << share.name;
    EXPECT_EQ(browser.evaluate(STATUS),
              "From the link: its rule as rules/SHARED and its pattern as patterns/SHARED.rle "
              "(choose them in the menus).");
    const std::string rule = page_file(browser, "rules/SHARED");
    EXPECT_NE(rule, earlier_rule) << share.name;
    earlier_rule = rule;
  }
}

// A link that cannot be used changes nothing (the files of an earlier link
// stay as they were) and says why in one line.
TEST_F(WebPage, ABadLinkChangesNothingAndSaysWhy) {
  HeadlessChromium browser(*chromium_, profile_.path());
  ASSERT_TRUE(start_page(browser, server_->url("tessora.html?" + query("", "text") + "#rule=B3%2FS23&rle=x%3D1%2Cy%3D1%0Ao!")));
  ASSERT_EQ(page_file(browser, "rules/SHARED"), "B3/S23");
  ASSERT_EQ(page_file(browser, "patterns/SHARED.rle"), "x=1,y=1\no!");
  struct Bad {
    std::string fragment, why;
  };
  const std::string map_86 = std::string(86, 'A');
  const Bad bads[] = {
      {"rule=B3%2FS2%E0%A4%A", "its rule= part is not percent-encoded UTF-8"},
      {"rule=MAP" + std::string(85, 'A') + "!", "its rule: MAP not base64"},
      {"rule=MAP" + map_86.substr(0, 40), "its rule: MAP not 86 long"},
      {"rule=B03%2FS23", "its rule: B0 cannot be held"},
      {"rule=hello", "its rule: not rule text"},
      {"rule=" + std::string(256, '\x01'), "its rule: not rule text"},
      {"rle=%23Life%201.06%0A0%200", "its pattern: not RLE"},
      {"rle=x%3D2%2Cy%3D1%0Aoq!", "its pattern: line 2 is not RLE"},
      {"rle=B3%2FS23", "its pattern: it is a rule"},
      {"rule=B3%2FS236&rle=hello", "its pattern: not RLE"}, // the good rule is not written either
      {"name=..%2F..%2Frules%2FLIFE&rule=B3%2FS23", "it has a part \"name\" (only rule=, rle= and demo=)"},
      {"demo=..%2Frules%2FLIFE", "its demo= part names no demo pattern"},
      {"demo=NOSUCH.LIF", "its demo= part names no demo pattern"},
      {"rle=x%3D1%2Cy%3D1%0Ao!&demo=GLIDER.LIF", "it has both rle= and demo="},
      {"rule=B3%2FS23&rule=B36%2FS23", "it has two rule= parts"},
      {"rle=" + std::string(1024 * 1024, 'o'), "it is longer than 1 MiB"},
      {"&", "it has a part \"\" (only rule=, rle= and demo=)"},
  };
  for (const Bad& bad : bads) {
    const std::string said = "This link was not used: " + bad.why + ".";
    browser.evaluate("document.getElementById('status').textContent = '', location.hash = " +
                     js_string(bad.fragment) + ", ''");
    EXPECT_EQ(browser.wait_for(STATUS, PAGE_WAIT), said) << bad.fragment.substr(0, 60);
    EXPECT_EQ(page_file(browser, "rules/SHARED"), "B3/S23") << bad.fragment.substr(0, 60);
    EXPECT_EQ(page_file(browser, "patterns/SHARED.rle"), "x=1,y=1\no!") << bad.fragment.substr(0, 60);
    EXPECT_EQ(browser.evaluate("FS.readdir('/tessora/patterns').filter(n => n.startsWith('.') && n !== '.' && n !== '..').join()"), "");
  }
}

} // namespace
