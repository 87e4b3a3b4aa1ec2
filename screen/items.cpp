/*
 * Prints items in the current text window and keeps an array of them in order by inserting each at
 * its sorted place. keep_first and first_match rely on index order alone, and a text replaced
 * through at() is not sorted again.
 */
#include "screen/items.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"

ListItem::ListItem() = default;

ListItem::ListItem(const char* text) : String(text) {}

void ListItem::display(int16_t line, int16_t column, int16_t foreground, int16_t background) const {
  console_goto(column, line);
  console_background(background);
  console_text_colour(foreground);
  console_print(text());
}

void ListItem::display(int16_t line, int16_t column, int16_t foreground, int16_t background,
                       int16_t max_chars) const {
  // The sign is tested before the cast, so a negative limit prints the whole text.
  if (max_chars < 0 || length() <= static_cast<std::size_t>(max_chars)) {
    display(line, column, foreground, background);
    return;
  }
  console_goto(column, line);
  console_background(background);
  console_text_colour(foreground);
  // The cut text goes out in pieces through a buffer of fixed size, so that
  // no redraw allocates.
  char piece[81];
  const char* rest = text();
  // A limit of 200 goes out as 80, 80 and 40, each piece printed where the last one ended. The
  // text is longer than max_chars here, so the copies stay inside it.
  for (std::size_t left = static_cast<std::size_t>(max_chars); left > 0;) {
    const std::size_t n = std::min(left, sizeof piece - 1);
    std::memcpy(piece, rest, n);
    piece[n] = '\0';
    console_print(piece);
    rest += n;
    left -= n;
  }
}

void SortedItemArray::add(const ListItem& item) {
  // After the last item that the new one is not less than.
  items_.insert(std::upper_bound(items_.begin(), items_.end(), item), item);
}

void SortedItemArray::keep_first(int count) {
  if (count < this->count())
    items_.resize(static_cast<std::size_t>(count));
}

const ListItem* SortedItemArray::first_match(bool (*test)(const ListItem& item, const void* argument),
                                             const void* argument) const {
  for (const ListItem& item : items_) {
    if (test(item, argument)) return &item;
  }
  return nullptr;
}
