#include "screen/menu.h"

#include <cstring>

#include "platform/console.h"
#include "platform/dos.h"
#include "screen/console_ops.h"
#include "screen/keys.h"
#include "screen/pointer.h"

namespace {

constexpr int16_t TITLE_ROW = 2;
constexpr int16_t TITLE_COL = 23;
constexpr int16_t FIRST_ITEM_ROW = 4;
constexpr int16_t ITEM_COL = 27;

constexpr uint8_t TITLE_ATTR = 0x1F;      // white on blue
constexpr uint8_t DISABLED_ATTR = 0x40;   // black on red
constexpr uint8_t CURRENT_ATTR = 0x4F;    // white on red
constexpr uint8_t NOT_CURRENT_ATTR = 0x47; // light grey on red

[[noreturn]] void too_many_items() {
  dos_fatal_after_answer(" Error in user_if_choose_from_list: Too many items in list \nPress return to exit");
}

class Chooser {
public:
  Chooser(const char* const* items, int16_t count, const int16_t* enabled)
      : items_(items), count_(count), enabled_(enabled) {}

  // Draws every item; the first enabled one becomes current. With none
  // enabled (outside the callers' contract) item 0 stays current and the
  // arrows do nothing, rather than search forever.
  void draw() {
    bool found = false;
    for (int16_t i = 0; i < count_; ++i) {
      uint8_t attr = DISABLED_ATTR;
      if (is_enabled(i)) {
        attr = found ? NOT_CURRENT_ATTR : CURRENT_ATTR;
        if (!found)
          current_ = i;
        found = true;
      }
      print_item(i, attr);
    }
    any_enabled_ = found;
  }

  // step is +1 (Down) or -1 (Up).
  void move(int step) {
    if (!any_enabled_)
      return;
    print_item(current_, NOT_CURRENT_ATTR);
    do
      current_ = static_cast<int16_t>((current_ + step + count_) % count_);
    while (!is_enabled(current_));
    print_item(current_, CURRENT_ATTR);
  }

  int16_t current() const { return current_; }

  // The enabled item under the pointer, or -1.
  int16_t enabled_item_at(const MouseEvent& event) const {
    for (int16_t i = 0; i < count_; ++i)
      if (is_enabled(i) && pointer_on_text(event, FIRST_ITEM_ROW + i, ITEM_COL, static_cast<int>(std::strlen(items_[i]))))
        return i;
    return -1;
  }

  // Highlights an enabled item, as the arrows would have.
  void select(int16_t i) {
    print_item(current_, NOT_CURRENT_ATTR);
    current_ = i;
    print_item(current_, CURRENT_ATTR);
  }

private:
  bool is_enabled(int16_t i) const { return enabled_[i] == 1; }

  void print_item(int16_t i, uint8_t attr) const {
    screen_goto(FIRST_ITEM_ROW + i, ITEM_COL);
    screen_print_attr(items_[i], attr);
  }

  const char* const* items_;
  int16_t count_;
  const int16_t* enabled_;
  int16_t current_ = 0;
  bool any_enabled_ = false;
};

} // namespace

int16_t user_if_choose_from_list(const char* title, const char* const* items, int16_t count,
                                 const int16_t* enabled) {
  if (count > MENU_MAX_ITEMS)
    too_many_items();

  console_set_mode(VIDEO_MODE_TEXT);
  screen_clear();
  screen_goto(TITLE_ROW, TITLE_COL);
  screen_print_attr(title, TITLE_ATTR);

  Chooser chooser(items, count, enabled);
  chooser.draw();
  // read_key never waits: while no key is pressed this polls, and the
  // platform sees that nothing changes between polls and lets the backend
  // sleep.
  pointer_begin();
  for (uint8_t key = 0; key != KEY_ENTER;) {
    key = read_key();
    if (key == KEY_DOWN) {
      chooser.move(+1);
    } else if (key == KEY_UP) {
      chooser.move(-1);
    } else if (key == 0) {
      // A click on an entry that can be chosen chooses it.
      const std::optional<MouseEvent> event = pointer_read();
      const int16_t item = event && pointer_is_click(*event) ? chooser.enabled_item_at(*event) : -1;
      if (item >= 0) {
        chooser.select(item);
        key = KEY_ENTER;
      }
    }
  }
  return chooser.current();
}
