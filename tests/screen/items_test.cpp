// Item arrays, sorted and unsorted, of list items.
#include <gtest/gtest.h>

#include <cstdint>

#include "screen/items.h"

namespace {

ListItem item(const char* text, int16_t index) {
  ListItem made(text);
  made.index = index;
  return made;
}

TEST(SortedItemArray, KeepsAscendingOrderWithEqualTextsInArrivalOrder) {
  SortedItemArray items;
  for (const char* text : {"B", "A", "D", "AB", "C"}) items.add(ListItem(text));
  // Index 7 tells this B from the earlier one, whose index is 0, so the checks below can see which
  // stands first.
  items.add(item("B", 7)); // after the B already there
  const char* const expected[] = {"A", "AB", "B", "B", "C", "D"};
  ASSERT_EQ(items.count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(items.at(i).text(), expected[i]) << i;
  EXPECT_EQ(items.at(2).index, 0);
  EXPECT_EQ(items.at(3).index, 7);
}

bool starts_with_g(const ListItem& item, const void*) { return item.text()[0] == 'G'; }
bool longer_than(const ListItem& item, const void* argument) {
  // The untyped argument has to point to an int that lives through the call. A.LIF and B.LIF have
  // five characters, so neither is longer than five and the search goes on to GLIDER.LIF.
  return item.size() - 1 > *static_cast<const int*>(argument);
}

TEST(SortedItemArray, FirstMatchIsTheFirstPassingItemInIndexOrder) {
  SortedItemArray items;
  // An empty array gives a null pointer, just as a search that nothing passes does below.
  EXPECT_EQ(items.first_match(starts_with_g, nullptr), nullptr);
  for (const char* text : {"GUN.LIF", "B.LIF", "GLIDER.LIF", "A.LIF"}) items.add(ListItem(text));
  ASSERT_NE(items.first_match(starts_with_g, nullptr), nullptr);
  // GUN.LIF was added first, but the search follows the sorted order, where GLIDER.LIF comes
  // before it.
  EXPECT_STREQ(items.first_match(starts_with_g, nullptr)->text(), "GLIDER.LIF");
  const int five = 5;
  EXPECT_STREQ(items.first_match(longer_than, &five)->text(), "GLIDER.LIF");
  const int twenty = 20;
  EXPECT_EQ(items.first_match(longer_than, &twenty), nullptr);
}

TEST(ItemArray, KeepsInsertionOrderAndStartsAgainAfterFlush) {
  ItemArray lines;
  // Added against alphabetical order, so sorting would be noticed.
  for (const char* text : {"#D second", "#D first"}) lines.add(ListItem(text));
  ASSERT_EQ(lines.count(), 2);
  EXPECT_STREQ(lines.at(0).text(), "#D second");
  lines.flush();
  EXPECT_EQ(lines.count(), 0);
  lines.add(ListItem("again"));
  EXPECT_EQ(lines.count(), 1);
  EXPECT_STREQ(lines.at(0).text(), "again");
}

} // namespace
