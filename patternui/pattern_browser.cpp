#include <cstddef>
#include <string>
#include <vector>

#include "patternui/pattern_file.h"
#include "screen/file_names.h"
#include "screen/items.h"
#include "screen/keys.h"
#include "screen/list_pane.h"
#include "screen/pointer.h"
#include "screen/text_pane.h"

namespace {


// The list at the top left, the preview across the bottom of the screen.
constexpr int16_t LIST_ROWS = 10;
constexpr int16_t LIST_TOP = 1;
constexpr int16_t LIST_LEFT = 1;
constexpr int16_t LIST_WIDTH = 16;
constexpr int16_t PREVIEW_ROWS = 10;
constexpr int16_t PREVIEW_TOP = 14;
constexpr int16_t PREVIEW_LEFT = 1;
constexpr int16_t PREVIEW_WIDTH = 77;

} // namespace

void PatternFile::browse(std::string& path) {
  SortedItemArray file_names;
  ItemArray description_lines;
  // The list shows each name as code page 437 can; the path is built from
  // the name itself, whatever its length, so the file read is always the one
  // highlighted.
  const std::vector<std::string> names = file_names_list(PATTERNS_DIRECTORY, file_names);
  if (names.empty()) {
    // The start-up check found a file, but the directory has been emptied
    // since: there is nothing to choose, and an empty path loads nothing.
    path = PATTERNS_DIRECTORY + "/";
    return;
  }
  const auto count = static_cast<int16_t>(file_names.count());

  ListPane list(file_names, count, LIST_ROWS, LIST_TOP, LIST_LEFT, LIST_WIDTH);
  TextPane preview(description_lines, DESCRIPTION_LINES, PREVIEW_ROWS, PREVIEW_TOP, PREVIEW_LEFT, PREVIEW_WIDTH);
  list.show();
  list.draw_focused_border();
  preview.draw_unfocused_border();

  int16_t selection = 0;
  int16_t previous_selection = -1;
  bool list_focused = true;
  int16_t key = 0;
  while (key != KEY_ENTER) {
    // A click in the other pane gives it the keyboard, as Left or Right does.
    const Pane& other = list_focused ? static_cast<const Pane&>(preview) : list;
    const bool clicked_other = key == KEY_POINTER_AWAY && other.contains(pointer_last_read());
    if (key == KEY_RIGHT || key == KEY_LEFT || clicked_other) {
      list_focused = !list_focused;
      if (list_focused) {
        preview.draw_unfocused_border();
        list.draw_focused_border();
      } else {
        preview.draw_focused_border();
        list.draw_unfocused_border();
      }
    }
    if (list_focused) {
      // Read again before every key the list waits for, so the preview
      // shows the file as it is now; only a new selection scrolls it back.
      description_lines.flush();
      path = PATTERNS_DIRECTORY + "/" + names[static_cast<std::size_t>(selection)];
      read_description(description_lines, path);
      if (selection != previous_selection)
        preview.reset();
      previous_selection = selection;
      selection = list.handle_key(key);
    } else {
      // Never waits: with no key, the loop comes round and asks again.
      preview.handle_key(key);
    }
  }
}

uint16_t PatternFile::choose_and_load() {
  std::string path;
  browse(path);
  return load(path);
}
