#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "ruletools/rule_files.h"
#include "screen/file_names.h"
#include "screen/items.h"
#include "screen/keys.h"
#include "screen/list_pane.h"

namespace {

// These ask for a window below the 25th line, which the console refuses:
// the pane is drawn in the whole-screen window that the rule menu left, at
// the top left beside the menu's entries.
constexpr int16_t CHOOSER_ROWS = 20;
constexpr int16_t CHOOSER_TOP = 10;
constexpr int16_t CHOOSER_LEFT = 40;
constexpr int16_t CHOOSER_WIDTH = 16;

} // namespace

std::string rule_file_choose() {
  // Sorted by the names themselves and shown in code page 437; the file is
  // opened by its own name, whatever its length.
  SortedItemArray items;
  const std::vector<std::string> names = file_names_list(RULES_DIRECTORY, items);
  if (names.empty()) {
    // The start-up check saw a rule file, but it has gone since.
    dos_fatal("Error: Cannot Open Rule File");
  }
  const auto count = static_cast<int16_t>(items.count());

  ListPane pane(items, count, CHOOSER_ROWS, CHOOSER_TOP, CHOOSER_LEFT, CHOOSER_WIDTH);
  pane.show();
  pane.draw_focused_border();
  int16_t key = 0;
  int16_t current = 0;
  while (key != KEY_ENTER) current = pane.handle_key(key);
  return names[static_cast<std::size_t>(current)];
}

bool rule_load_from_file(int16_t chromosome) { return rule_file_read(rule_file_choose().c_str(), chromosome); }
