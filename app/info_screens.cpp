/*
 * Shows a fixed page of text and holds it until the user answers. Both public functions hand their
 * own table of lines to show_info_screen, which sets the mode and colours, prints the lines and
 * then waits. The page is still on the screen when they return.
 */
#include "app/info_screens.h"

#include <cstdint>
#include <span>

#include "platform/console.h"
#include "screen/console_ops.h"
#include "screen/keys.h"
#include "screen/pointer.h"

namespace {

// Each entry is a row and its text. Rows left out stay blank, and leading spaces do the centring,
// since every line is printed from column 1.
constexpr ScreenText CONFIGURATION_ERROR_LINES[] = {
    {5, "                                  TESSORA - ERROR"},
    {8, "Configuration Error: The rules directory or the patterns directory does"},
    {9, "not exist, or one of these directories contains no files."},
    {10, "Check that the directory containing TESSORA.EXE has subdirectories called"},
    {11, "'rules' and 'patterns', and ensure that each of these directories"},
    {12, "contains at least one file."},
    {13, "Then run TESSORA.EXE with the directory containing this executable"},
    {14, "as the working directory. Eg from the DOS prompt, change directory to"},
    {15, "the directory containing TESSORA, and then type TESSORA."},
    {18, "Press ENTER to continue"},
};

constexpr ScreenText ABOUT_LINES[] = {
    {5, "                                 TESSORA"},
    {8, "A two dimensional Cellular Automaton simulator with fully configurable rules"},
    {11, "                                Version 1.1"},
    {12, "                               January 1997"},
    {19, "                          Press ENTER to continue"},
};

void show_info_screen(std::span<const ScreenText> lines) {
  screen_set_mode(VIDEO_MODE_TEXT);
  screen_clear();
  console_text_colour(15);
  console_background(1);
  screen_print_texts(lines, 1);
  // A click anywhere continues, as Enter does.
  pointer_begin();
  // Keys other than Enter are read and dropped.
  for (uint8_t key = 0; key != KEY_ENTER;) {
    key = read_key();
    // The pointer is asked only when read_key gives 0, so a key goes first; a click becomes
    // KEY_ENTER and ends the loop by the same test.
    if (key == 0) {
      const std::optional<MouseEvent> event = pointer_read();
      if (event && pointer_is_click(*event))
        key = KEY_ENTER;
    }
  }
}

} // namespace

void screen_configuration_error() { show_info_screen(CONFIGURATION_ERROR_LINES); }

void screen_about() { show_info_screen(ABOUT_LINES); }
