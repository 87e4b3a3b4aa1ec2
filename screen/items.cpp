/*
 * Draws list items as coloured console text and keeps a vector of them in name order.
 * SortedItemArray::add finds each item's place by a binary search with item_text_before, which
 * compares through item_fold, so the order holds only while the stored texts stay unchanged.
 * first_match scans from the front, so its answer is the first passing item in that order.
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
  // A negative max_chars means no limit; a text that fits goes to the uncut overload.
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
  for (std::size_t left = static_cast<std::size_t>(max_chars); left > 0;) {
    // One byte of piece is kept for the terminator: with max_chars at 100, the passes print 80 and
    // then 20 characters.
    const std::size_t n = std::min(left, sizeof piece - 1);
    std::memcpy(piece, rest, n);
    piece[n] = '\0';
    console_print(piece);
    rest += n;
    left -= n;
  }
}

unsigned item_fold(unsigned char ch) { return ch >= 'a' && ch <= 'z' ? ch - ('a' - 'A') : ch; }

// "ab" comes before "ABC" because it is shorter, while "AB" comes before "ab" by its bytes.
bool item_text_before(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned x = item_fold(static_cast<unsigned char>(a[i]));
    const unsigned y = item_fold(static_cast<unsigned char>(b[i]));
    if (x != y)
      return x < y;
  }
  if (a.size() != b.size())
    return a.size() < b.size();
  // The same letters: the bytes decide, capitals first.
  return a < b;
}

namespace {

std::string_view view_of(const ListItem& item) { return {item.text(), item.length()}; }

} // namespace

void SortedItemArray::add(const ListItem& item) {
  // After the last item that the new one is not before.
  items_.insert(std::upper_bound(items_.begin(), items_.end(), item,
                                 [](const ListItem& a, const ListItem& b) {
                                   return item_text_before(view_of(a), view_of(b));
                                 }),
                item);
}

void SortedItemArray::keep_first(int count) {
  if (count < this->count())
    items_.resize(static_cast<std::size_t>(count));
}

// The result points into the vector, so a later add or keep_first can leave it dangling.
const ListItem* SortedItemArray::first_match(bool (*test)(const ListItem& item, const void* argument),
                                             const void* argument) const {
  for (const ListItem& item : items_) {
    if (test(item, argument)) return &item;
  }
  return nullptr;
}
