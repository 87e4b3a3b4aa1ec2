// The web edition's speed in headless Chromium: the demo's GUN and SOUP
// run by the page's scripted mode, which runs as fast as it can (as the page's
// unlimited pace does), for a few generations and for many; the difference
// of the two times over that of the generations is the rate, free of the
// page's start-up. Best of ROUNDS (3) pairs. Prints the rate and the
// start-up.
//
//   build/bench/web/web_bench [GENERATIONS]      (default 20000)
//   TESSORA_WEB_BUILD=DIR picks another web build.
#include "tests/platform/web/headless_chromium.h"
#include "tests/platform/web/page_server.h"
#include "tests/support/find_program.h"
#include "tests/support/menu_keys.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr auto PAGE_WAIT = std::chrono::seconds(300);
const std::string DUMP = "document.getElementById('tessora-dump').textContent";
// The demo's patterns by their place in the list (which is in the order
// of their names, case aside).
const std::string GUN = START + SETUP + LOAD_PATTERN + "DOWN DOWN DOWN DOWN ENTER ";
const std::string SOUP =
    START + SETUP + LOAD_PATTERN + "DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN ENTER ";

// Seconds from the page's start (its time origin) to its dump, after
// `generations`, looked for every few milliseconds; negative when the page
// gave none.
double run(const fs::path& chromium, const PageServer& server, const std::string& pattern, long generations) {
  TempDir profile;
  HeadlessChromium browser(chromium, profile.path());
  std::string keys = pattern + "IDLE:3 RIGHT IDLE:" + std::to_string(generations - 1) + " LEFT";
  for (char& c : keys)
    if (c == ' ')
      c = '+';
  if (!browser.open(server.url("tessora.html?keys=" + keys + "&dump=text")))
    return -1;
  const auto deadline = std::chrono::steady_clock::now() + PAGE_WAIT;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto at = browser.evaluate("(" + DUMP + ") ? String(performance.now()) : ''");
    if (at && !at->empty())
      return std::atof(at->c_str()) / 1000;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return -1;
}

} // namespace

int main(int argc, char** argv) {
  const long generations = argc > 1 ? std::atol(argv[1]) : 20000;
  const char* dir = std::getenv("TESSORA_WEB_BUILD");
  const fs::path build = dir && *dir ? fs::path(dir) : fs::path(TESSORA_WEB_BUILD_DIR);
  const auto chromium = find_program("chromium");
  if (!chromium || !fs::is_regular_file(build / "tessora.wasm")) {
    std::printf("web_bench: needs chromium and a web build in %s (scripts/build-web.sh)\n", build.c_str());
    return 0;
  }
  if (generations < 2) {
    std::fprintf(stderr, "usage: web_bench [GENERATIONS (at least 2)]\n");
    return 2;
  }
  PageServer server(build);
  const char* rounds_text = std::getenv("ROUNDS");
  const int rounds = rounds_text ? std::max(1, std::atoi(rounds_text)) : 3;
  for (const auto& [name, pattern] : {std::pair{"gun", GUN}, std::pair{"soup", SOUP}}) {
    double best_short = 1e9, best_long = 1e9;
    for (int round = 0; round < rounds; ++round) {
      const double short_run = run(*chromium, server, pattern, 2), long_run = run(*chromium, server, pattern, generations);
      if (short_run < 0 || long_run < 0) {
        std::fprintf(stderr, "web_bench: the page gave no dump\n");
        return 1;
      }
      best_short = std::min(best_short, short_run);
      best_long = std::min(best_long, long_run);
    }
    std::printf("%s, %ld generations: %.0f generations/s (%.0f ms; 2 generations %.0f ms)\n", name, generations,
                (generations - 2) / (best_long - best_short), best_long * 1000, best_short * 1000);
  }
  return 0;
}
