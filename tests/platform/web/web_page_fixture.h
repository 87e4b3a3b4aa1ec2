// What the page's end-to-end tests share: where the web build is, the
// scripted mode's query, the dump read as the runner's lines, and a fixture
// with Chromium, a server of the web build and a copy of the demo directory
// for the runner. Its tests are skipped when Chromium or the web build
// (scripts/build-web.sh) is missing.
#pragma once

#include "tests/support/script_runner.h"
#include "tests/support/find_program.h"
#include "tests/support/temp_dir.h"
#include "tests/platform/web/headless_chromium.h"
#include "tests/platform/web/page_server.h"
#include "tests/platform/web/web_build.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline constexpr auto PAGE_WAIT = std::chrono::seconds(60);
inline const std::string DUMP = "document.getElementById('tessora-dump').textContent";

// The query of the scripted mode: the key script's tokens separated by "+"
// instead of blanks, each other byte that is not a letter or digit escaped.
inline std::string query(const std::string& keys, const std::string& dump) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out = "keys=";
  for (const unsigned char c : keys) {
    if (c == ' ') {
      out += '+';
    } else if (std::isalnum(c) || c == '-' || c == ':') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out + "&dump=" + dump;
}

// The page's text dump as the runner's lines: 25, trailing blanks cut.
inline std::vector<std::string> dump_lines(const std::string& dump) {
  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  lines.resize(25);
  return lines;
}

// Whether a list pane of the screen holds this name.
inline bool lists(const std::vector<std::string>& lines, const std::string& name) {
  const std::string entry = "\xE2\x95\x91" + name + " "; // "║NAME "
  for (const std::string& line : lines)
    if (line.starts_with(entry))
      return true;
  return false;
}

inline std::string hex(const std::string& bytes) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out += DIGITS[c >> 4];
    out += DIGITS[c & 15];
  }
  return out;
}

class WebPage : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    chromium_ = find_program("chromium");
    if (chromium_ && fs::is_regular_file(web_build() / "tessora.html") &&
        fs::is_regular_file(web_build() / "tessora.wasm"))
      server_ = std::make_unique<PageServer>(web_build());
  }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    if (!chromium_)
      GTEST_SKIP() << "chromium is not installed (Debian package chromium)";
    if (!server_)
      GTEST_SKIP() << "no web build in " << web_build() << " (run scripts/build-web.sh)";
    ASSERT_NE(server_->port(), 0) << "the page server could not start";
    // The runner works on a copy of the demo directory the page holds.
    fs::copy(TESSORA_DEMO_DIR, demo_.path(), fs::copy_options::recursive);
  }

  // The page's dump for these keys, in a browser with this profile.
  std::string page_dump(const fs::path& profile, const std::string& keys,
                        const std::string& dump = "text") {
    HeadlessChromium browser(*chromium_, profile);
    if (!browser.open(server_->url("tessora.html?" + query(keys, dump))))
      return "(the browser did not open the page)";
    return browser.wait_for(DUMP, PAGE_WAIT);
  }

  ScriptRun runner(const std::string& keys) { return run_script(demo_.path(), keys); }

  inline static std::optional<fs::path> chromium_;
  inline static std::unique_ptr<PageServer> server_;
  TempDir demo_;
  TempDir profile_;
};
