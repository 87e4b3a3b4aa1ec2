// Writes the page's script with the hotkeys' numbers filled in from the
// hotkey table, so that the page and the program never disagree on them:
//   web_page_gen PAGE.js OUT.js
// "@HOTKEYS@" in PAGE.js becomes an object of each hotkey's name and number.
#include "platform/front/hotkeys.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: web_page_gen PAGE.js OUT.js\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  std::string text = page.str();
  constexpr std::string_view MARK = "@HOTKEYS@";
  const std::size_t at = text.find(MARK);
  if (!in || at == std::string::npos) {
    std::fprintf(stderr, "web_page_gen: %s has no %s\n", argv[1], MARK.data());
    return 2;
  }
  std::string hotkeys = "{ NONE: 0";
  for (const HotkeyKey& entry : HOTKEY_KEYS) {
    const std::string name(entry.name);
    if (hotkeys.find(" " + name + ":") == std::string::npos)
      hotkeys += ", " + name + ": " + std::to_string(static_cast<int>(entry.hotkey));
  }
  hotkeys += " }";
  text.replace(at, MARK.size(), hotkeys);
  const std::string partial = std::string(argv[2]) + ".partial";
  std::ofstream out(partial, std::ios::binary);
  out << text;
  out.close();
  if (!out || std::rename(partial.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "web_page_gen: cannot write %s\n", argv[2]);
    return 2;
  }
  return 0;
}
