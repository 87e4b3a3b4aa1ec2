#include "ruletools/customise.h"

#include <cstdio>

#include "engine/chromosome.h"
#include "platform/console.h"
#include "screen/console_ops.h"
#include "ruletools/rule_display.h"
#include "screen/keys.h"
#include "screen/pointer.h"

namespace {

constexpr uint8_t CURSOR_DRAWN = 31;
constexpr uint8_t CURSOR_ERASED = 0;
constexpr int CURSOR_REACH = 4; // the 9 x 9 outline lies in the gaps between blocks
constexpr int16_t LAST_POSITION = GENE_COUNT - 1; // one table position a gene
constexpr int16_t BEHAVIOUR_ROW = 16;
// Every behaviour text is this long, so each covers the one before it.
constexpr int BEHAVIOUR_TEXT_LENGTH = 18;

constexpr ScreenText LABELS[] = {
    {0, "Rule Customisation"},
    {14, "Use arrow keys to navigate"},
    {15, "Space Bar alters gene behaviour"},
    {18, "Press ENTER when finished"},
};

int16_t next_in_cycle(int16_t code) {
  switch (code) {
  case BEHAVIOUR_OFF: return BEHAVIOUR_KEEP;
  case BEHAVIOUR_KEEP: return BEHAVIOUR_FLIP;
  case BEHAVIOUR_FLIP: return BEHAVIOUR_ON;
  case BEHAVIOUR_ON: return BEHAVIOUR_OFF;
  default: return code; // not one of the four: left for the user to see
  }
}

struct BehaviourText {
  char text[BEHAVIOUR_TEXT_LENGTH + 1];
};

BehaviourText behaviour_text(int16_t code) {
  switch (code) {
  case BEHAVIOUR_OFF: return {"Cell to be off    "};
  case BEHAVIOUR_KEEP: return {"Cell to keep state"};
  case BEHAVIOUR_ON: return {"Cell to be on     "};
  case BEHAVIOUR_FLIP: return {"Cell to flip state"};
  default: {
    // Six places hold every 16-bit code, "-32768" included.
    BehaviourText odd{};
    std::snprintf(odd.text, sizeof odd.text, "Unknown code%6d", code);
    return odd;
  }
  }
}

// The behaviour line as it stands on the screen. The line is asked for at
// every keyboard poll; writing identical text again would count as drawing
// and keep the platform from recognising the editor as idle, so it is written
// only when the code it names changes. Nothing else in the editor writes text
// or moves the text cursor, so a skipped write leaves the screen, cursor and
// attribute exactly as the write would have.
class BehaviourLine {
public:
  void show(int16_t code) {
    if (written_ && code == code_)
      return;
    console_text_colour(TEXT_WHITE);
    screen_goto(BEHAVIOUR_ROW, 0);
    console_print("Gene behaviour: ");
    console_text_colour(rule_block_colour(code));
    console_print(behaviour_text(code).text);
    written_ = true;
    code_ = code;
  }

private:
  bool written_ = false;
  int16_t code_ = 0;
};

void draw_cursor_frame(int16_t p, uint8_t colour) {
  const BlockCentre c = rule_block_centre(p);
  for (int d = -CURSOR_REACH; d <= CURSOR_REACH; ++d) {
    rule_plot(static_cast<int16_t>(c.x + d), static_cast<int16_t>(c.y - CURSOR_REACH), colour);
    rule_plot(static_cast<int16_t>(c.x + d), static_cast<int16_t>(c.y + CURSOR_REACH), colour);
    rule_plot(static_cast<int16_t>(c.x - CURSOR_REACH), static_cast<int16_t>(c.y + d), colour);
    rule_plot(static_cast<int16_t>(c.x + CURSOR_REACH), static_cast<int16_t>(c.y + d), colour);
  }
}

void step_gene(int16_t chromosome, int16_t p) {
  const int16_t gene = rule_gene_at_position(p);
  const int16_t code = next_in_cycle(chromosome_gene_behaviour(chromosome, gene));
  chromosome_set_gene_behaviour(chromosome, gene, code);
  const BlockCentre centre = rule_block_centre(p);
  rule_draw_block(centre, rule_block_colour(code));
  rule_draw_neighbourhood_glyph(gene, centre.x, centre.y);
}

bool ends_key_loop(uint8_t key) {
  return key == KEY_ENTER || key == KEY_UP || key == KEY_DOWN || key == KEY_LEFT || key == KEY_RIGHT;
}

} // namespace

void user_if_customise_rule(int16_t chromosome) {
  rule_display(chromosome, RULE_DISPLAY_ALL);
  console_text_colour(TEXT_WHITE);
  console_background(TEXT_BLACK);
  screen_print_texts(LABELS, 0);

  BehaviourLine behaviour_line;
  int16_t p = 0;
  uint8_t key = 0;
  pointer_begin();
  do {
    draw_cursor_frame(p, CURSOR_DRAWN);
    const int16_t previous = p;
    key = 0;
    bool clicked = false;
    while (!ends_key_loop(key) && !clicked) {
      key = read_key();
      if (key == 0) {
        // A click on a block frames it and steps it, as arrows and Space do.
        const std::optional<MouseEvent> event = pointer_read();
        if (event && pointer_is_click(*event)) {
          const FramePoint point = pointer_frame_point(*event);
          const int16_t position = rule_position_at(point.x, point.y);
          if (position >= 0) {
            p = position;
            step_gene(chromosome, p);
            clicked = true;
          }
        }
      }
      behaviour_line.show(chromosome_gene_behaviour(chromosome, rule_gene_at_position(p)));
      switch (key) {
      case KEY_RIGHT:
        if (p < LAST_POSITION)
          ++p;
        break;
      case KEY_LEFT:
        if (p > 0)
          --p;
        break;
      case KEY_UP:
        if (p >= RULE_TABLE_ROW_LENGTH)
          p -= RULE_TABLE_ROW_LENGTH;
        break;
      case KEY_DOWN:
        if (p + RULE_TABLE_ROW_LENGTH <= LAST_POSITION)
          p += RULE_TABLE_ROW_LENGTH;
        break;
      case KEY_SPACE:
        step_gene(chromosome, p);
        break;
      default:
        break;
      }
    }
    if (p != previous)
      draw_cursor_frame(previous, CURSOR_ERASED);
  } while (key != KEY_ENTER);
}
