/*
 * Reads the console cell by cell, ignoring attributes, and keeps trailing blanks, so rows have
 * equal character counts.
 */
#include "platform/display/text_dump.h"

#include "platform/console.h"
#include "platform/display/cp437.h"

std::string display_text_dump() {
  std::string text;
  for (int row = 0; row < CONSOLE_LINES; ++row) {
    for (int column = 0; column < console_columns(); ++column)
      text += cp437_to_utf8(console_cell(row, column).ch);
    text += '\n';
  }
  return text;
}
