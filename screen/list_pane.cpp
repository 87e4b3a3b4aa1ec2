#include "screen/list_pane.h"

#include "platform/console.h"
#include "screen/keys.h"
#include "screen/pointer.h"

namespace {

bool is_type_ahead_key(int16_t key) {
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

// True when the item's first characters, small letters counted as capitals,
// are not less than the typed prefix; a text that ends within the prefix is
// less. In a list in item_text_before order the first item to pass is the first name not less
// than what has been typed.
bool not_less_than_prefix(const ListItem& item, const void* argument) {
  const auto* prefix = static_cast<const unsigned char*>(argument);
  const auto* text = reinterpret_cast<const unsigned char*>(item.text());
  for (int i = 0; prefix[i] != '\0'; ++i) {
    if (text[i] == '\0') return false;
    if (item_fold(text[i]) != item_fold(prefix[i])) return item_fold(text[i]) > item_fold(prefix[i]);
  }
  return true;
}

} // namespace

ListPane::ListPane(SortedItemArray& items, int16_t count, int16_t rows, int16_t top, int16_t left, int16_t width)
    : Pane(items, count, rows, top, left, width), sorted_items_(items) {
  for (int16_t i = 0; i < count; ++i) items.at(i).index = i;
}

void ListPane::show() {
  set_window();
  console_background(TEXT_RED);
  for (int line = 1; line <= rows_ + 2; ++line) {
    console_goto(1, line);
    print_run(' ', width_ + 2);
  }
  draw_unfocused_border();
  redraw();
  pointer_begin();
}

void ListPane::forget_prefix() {
  prefix_length_ = 0;
  prefix_[0] = '\0';
}

void ListPane::type_ahead(char ch) {
  if (prefix_length_ == PREFIX_MAX) return;
  prefix_[prefix_length_++] = ch;
  prefix_[prefix_length_] = '\0';
  const ListItem* found = sorted_items_.first_match(not_less_than_prefix, prefix_);
  current_ = found != nullptr ? found->index : static_cast<int16_t>(count_ - 1);
  redraw();
}

int16_t ListPane::handle_key(int16_t& key) {
  key = 0;
  while (key == 0) {
    // The key code is a byte; codes from 128 on read as negative numbers.
    key = static_cast<int8_t>(read_key());
    if (key == 0) {
      if (const std::optional<MouseEvent> event = pointer_read()) key = follow_pointer(*event, true);
      // The pointer starts a new search, as the navigation keys do.
      if (key != 0) forget_prefix();
    } else if (is_type_ahead_key(key)) {
      type_ahead(static_cast<char>(key));
    } else if (navigate(key)) {
      forget_prefix();
    }
  }
  return current_;
}
