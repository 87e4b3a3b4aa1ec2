#include "app/run_screen.h"

#include <cstring>

#include "app/counter_field.h"
#include "engine/generation.h"
#include "platform/frame.h"
#include "screen/console_ops.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/pointer.h"
#include "screen/view.h"

namespace {

int32_t generation_counter = 0;
uint16_t seeded_count = 0;
int16_t halted = 1;

CounterField time_field{1, 34};
CounterField cells_field{4, 34};

constexpr ScreenText LABELS[] = {
    {6, "Use"},     {7, "arrow"},    {8, "keys"},      {9, "and"},       {10, "Escape"},
    {11, "key."},   {15, "-> Go"},   {16, "<- Halt"},  {17, "Up: Step"}, {18, "ESC Menu"},
    {22, "CA"},     {23, "Display"}, {24, "Screen"},
};

// The key hints among the labels, and the key a click on each acts as.
constexpr struct {
  int label;
  uint8_t key;
} HINTS[] = {{6, KEY_RIGHT}, {7, KEY_LEFT}, {8, KEY_UP}, {9, KEY_ESC}};

// The next key, or the key of the hint just clicked; 0 when neither.
uint8_t read_key_or_hint() {
  const uint8_t key = read_key();
  if (key != 0)
    return key;
  const std::optional<MouseEvent> event = pointer_read();
  if (!event || !pointer_is_click(*event))
    return 0;
  for (const auto& hint : HINTS) {
    const ScreenText& label = LABELS[hint.label];
    if (pointer_on_text(*event, label.row, SIDE_LABEL_COLUMN, static_cast<int>(std::strlen(label.text))))
      return hint.key;
  }
  return 0;
}

void write_labels() {
  console_text_colour(SIDE_LABEL_COLOUR);
  console_background(SIDE_LABEL_BACKGROUND);
  screen_print_texts(LABELS, SIDE_LABEL_COLUMN);
  screen_goto(0, 33);
  screen_print_attr("Time:-", SIDE_READOUT_ATTR);
  screen_goto(3, 33);
  screen_print_attr("Cells:-", SIDE_READOUT_ATTR);
  time_field.forget();
  cells_field.forget();
}

// Waits for Up (one generation, then halted), Right (run on) or Escape.
// A key already in hand that ends the wait ends it before any read, leaving
// the halted flag as it is.
void wait_for_go(uint8_t key, int16_t& quit) {
  while (key != KEY_UP && key != KEY_RIGHT && key != KEY_ESC) {
    key = read_key_or_hint();
    if (key == KEY_UP) {
      halted = 1;
    } else if (key == KEY_RIGHT) {
      halted = 0;
    } else if (key == KEY_ESC) {
      quit = 1;
    }
  }
}

void show_counters(uint16_t count) {
  char text[COUNTER_WIDTH + 1];
  user_if_format_long(generation_counter, text, COUNTER_WIDTH);
  time_field.show(text, SIDE_READOUT_ATTR);
  if (generation_counter == 0) count = seeded_count;
  user_if_format_int(count, text, COUNTER_WIDTH);
  cells_field.show(text, SIDE_READOUT_ATTR);
}

} // namespace

void run_screen_new_pattern(uint16_t count) {
  generation_counter = 0;
  seeded_count = count;
}

void run_screen_halt() { halted = 1; }

int32_t run_screen_generation() { return generation_counter; }

void run_screen(int16_t chromosome) {
  write_labels();
  pointer_begin();
  int16_t quit = 0;
  while (quit != 1) {
    uint8_t key = read_key_or_hint();
    if (key == KEY_ESC) {
      quit = 1;
    } else if (key == KEY_LEFT || (halted == 1 && generation_counter != 0)) {
      wait_for_go(key, quit);
    }
    const uint16_t count = generation_step(chromosome);
    // The counters lie beside the grid: what they draw leaves every cell's
    // pixel as the generation drew it.
    const uint32_t drawn = display_version();
    show_counters(count);
    generation_display_beside_grid(drawn, display_version());
    // Counted as the 32-bit register it was: after 2^31 - 1 generations it
    // wraps (the field already shows asterisks) instead of overflowing.
    generation_counter = static_cast<int32_t>(static_cast<uint32_t>(generation_counter) + 1u);
  }
}
