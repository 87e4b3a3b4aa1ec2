// Reading the emulated PC's screen as text.
#pragma once

#include <string>

#include "platform/console.h"

// The row's characters up to its last non-blank one.
inline std::string screen_line(int row) {
  std::string line;
  for (int column = 0; column < console_columns(); ++column) {
    line.push_back(static_cast<char>(console_cell(row, column).ch));
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// The characters of the row from column on, count of them.
inline std::string screen_text(int row, int column, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.push_back(static_cast<char>(console_cell(row, column + i).ch));
  return text;
}
