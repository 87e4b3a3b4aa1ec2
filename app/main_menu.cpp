/*
 * Loops without end: halt the automaton, show the menu, carry out the chosen entry, until Quit
 * exits the process. The same chromosome goes to the rule entries and to the run screen, so a rule
 * changed here also governs a pattern that is continued afterwards. first_setup links the entries:
 * Setup clears it, and that enables Continue.
 */
#include "app/main_menu.h"

#include "app/info_screens.h"
#include "app/option_menus.h"
#include "app/run_screen.h"
#include "app/save_rule.h"
#include "engine/generation.h"
#include "engine/lists.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "ruletools/rule_display.h"
#include "screen/console_ops.h"
#include "screen/keys.h"
#include "screen/menu.h"
#include "screen/view.h"

namespace {

constexpr int16_t MAIN_MENU_ENTRIES = 9;

// The values index the two arrays in choose_entry, so a new entry needs the same position in all
// three and a larger MAIN_MENU_ENTRIES.
enum MainMenuEntry : int16_t {
  ENTRY_SETUP,
  ENTRY_CONTINUE,
  ENTRY_SAVE_RULE,
  ENTRY_SPECIFY_RULE,
  ENTRY_DISPLAY_RULE,
  ENTRY_DISPLAY_USED,
  ENTRY_ZOOM,
  ENTRY_ABOUT,
  ENTRY_QUIT,
};

// 1 until the first starting pattern has been set up; Continue needs one.
int16_t first_setup = 1;

// The arrays are built on each call because two labels and one enabled flag follow the current
// state.
int16_t choose_entry() {
  const char* const entries[MAIN_MENU_ENTRIES] = {
      first_setup == 1 ? "Setup starting pattern    " : "Setup new starting pattern",
      "Continue simulation       ",
      "Save Rule                 ",
      "Specify Rule              ",
      "Display Rule              ",
      "Display Used Genes        ",
      view_zoomed() == 1 ? "Zoom out                  " : "Zoom in                   ",
      "About                     ",
      "Quit                      ",
  };
  const int16_t enabled[MAIN_MENU_ENTRIES] = {1, first_setup == 1 ? int16_t{0} : int16_t{1},
                                              1, 1, 1, 1, 1, 1, 1};
  return user_if_choose_from_list("            Main Menu", entries, MAIN_MENU_ENTRIES, enabled);
}

// Seeding begins before the pattern is chosen, because the choice itself puts cells into the
// update list; the list's end is set only once they are in.
void set_up_starting_pattern(int16_t chromosome) {
  generation_begin_seeding(chromosome);
  run_screen_new_pattern(user_if_select_starting_pattern());
  list_set_list_end(UPDATE_LIST);
  screen_enter_graphics();
  first_setup = 0;
}

// The generation counter is left alone, so the run resumes at the number where it stopped.
void continue_simulation() {
  screen_enter_graphics();
  view_redraw(view_first_row(), view_last_row(), view_first_col(), view_last_col());
}

void show_rule_display(int16_t chromosome, int16_t mode, const char* title) {
  rule_display(chromosome, mode);
  screen_goto(0, 0);
  screen_print_attr(title, 15);
  screen_goto(19, 0);
  screen_print_attr("Press ENTER to continue", 15);
  while (console_getch() != KEY_ENTER) {
  }
}

void toggle_zoom() {
  if (view_zoomed() == 1) {
    view_select_normal();
  } else {
    view_select_zoomed();
  }
}

} // namespace

void main_menu(int16_t chromosome) {
  first_setup = 1;
  for (;;) {
    // Done on each pass, so a pattern continued past generation 0 waits for a key instead of
    // running on.
    run_screen_halt();
    switch (choose_entry()) {
    case ENTRY_SETUP:
      set_up_starting_pattern(chromosome);
      run_screen(chromosome);
      break;
    case ENTRY_CONTINUE:
      continue_simulation();
      run_screen(chromosome);
      break;
    case ENTRY_SAVE_RULE: user_if_save_rule(chromosome); break;
    case ENTRY_SPECIFY_RULE: user_if_specify_chromosome(chromosome); break;
    case ENTRY_DISPLAY_RULE: show_rule_display(chromosome, RULE_DISPLAY_ALL, "Rule Display"); break;
    case ENTRY_DISPLAY_USED:
      show_rule_display(chromosome, RULE_DISPLAY_USED, "Used Genes Display");
      break;
    case ENTRY_ZOOM: toggle_zoom(); break;
    case ENTRY_ABOUT: screen_about(); break;
    case ENTRY_QUIT: dos_exit(0);
    default: break;
    }
  }
}
