// The items of the list and text panes and the arrays that hold them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "OBJECTS/STRNG/strng.h"

// A text and its position in a list pane (written by the ListPane; it means
// nothing in a TextPane's lines).
class ListItem : public String {
public:
  ListItem();
  explicit ListItem(const char* text);

  int16_t index = 0;

  // The whole text at (column, line) of the text window, printed literally;
  // the colours stay in force afterwards.
  void display(int16_t line, int16_t column, int16_t foreground, int16_t background) const;
  // The same, but at most max_chars characters of the text.
  void display(int16_t line, int16_t column, int16_t foreground, int16_t background, int16_t max_chars) const;
};

// What both arrays share: the items, reached by index.
class ItemStore {
public:
  ListItem& at(int i) { return items_[static_cast<std::size_t>(i)]; }
  const ListItem& at(int i) const { return items_[static_cast<std::size_t>(i)]; }
  int count() const { return static_cast<int>(items_.size()); }

protected:
  std::vector<ListItem> items_;
};

// Items in the order they were added.
class ItemArray : public ItemStore {
public:
  void add(const ListItem& item) { items_.push_back(item); }
  // Empty again; later adds start at index 0.
  void flush() { items_.clear(); }
};

// The order of a list of names, in which typing a name's start finds it:
// small letters taken as capitals, then the bytes, unsigned, for names that
// differ only there. Names without small letters keep the order of their
// bytes.
unsigned item_fold(unsigned char ch);
bool item_text_before(std::string_view a, std::string_view b);

// Items kept in ascending item_text_before order; an item equal to some
// already held goes after them.
class SortedItemArray : public ItemStore {
public:
  void add(const ListItem& item);
  // Drops every item after the first `count`.
  void keep_first(int count);
  // The first item, in index order, that passes the test; nullptr when none
  // does.
  const ListItem* first_match(bool (*test)(const ListItem& item, const void* argument),
                              const void* argument) const;
};
