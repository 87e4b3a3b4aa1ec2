/*
 * Reads words from lines typed at the keyboard, prints formatted text to the console and stderr,
 * and ends the program by throwing. The reads share one line buffer: read_line refills it when
 * dos_read_word finds nothing but blanks left, and dos_reset_input empties it. The fatal functions
 * print first and then leave through dos_exit.
 */
#include <cstdarg>
#include <cstdio>

#include "platform/bios_keys.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"

namespace {

// The DOS line buffer holds 127 typed characters; more are refused.
constexpr int LINE_CAPACITY = 127;
constexpr uint8_t KEY_DELETE_CHAR = 127;
constexpr int PRINT_CAPACITY = 1024;

// The typed line not yet consumed by the reads: line[next..length).
char line[LINE_CAPACITY];
int line_length;
int line_next;
// Set by Enter and kept even when the last word is used up; the next read then finds nothing,
// clears it and asks for a new line.
bool line_complete;

// The byte is unsigned, so codes 128 to 255 pass; control characters other than Tab do not.
bool typeable(uint8_t ch) { return ch == bios_key::TAB.ch || (ch >= ' ' && ch != KEY_DELETE_CHAR); }

bool blank(char ch) { return ch == ' ' || ch == '\t'; }

// Line input with the editing DOS offers: typing, Backspace, Enter.
void read_line() {
  line_length = 0;
  line_next = 0;
  for (;;) {
    Keystroke key = keyboard_read();
    if (key.ch == bios_key::ENTER.ch) {
      console_teletype("\r\n", 2);
      line_complete = true;
      return;
    }
    if (key.ch == bios_key::BACKSPACE.ch) {
      if (line_length > 0) {
        --line_length;
        // Steps back, overwrites the character with a space and steps back again.
        console_teletype("\b \b", 3);
      }
    } else if (typeable(key.ch) && line_length < LINE_CAPACITY) {
      line[line_length++] = static_cast<char>(key.ch);
      console_teletype(&line[line_length - 1], 1);
    }
  }
}

} // namespace

void dos_read_word(char* buffer, int max_chars) {
  // With max_chars 0 the read still waits for a word, then stores only the zero byte.
  if (!buffer || max_chars < 0)
    return;
  for (;;) {
    if (!line_complete)
      read_line();
    while (line_next < line_length && blank(line[line_next]))
      ++line_next;
    if (line_next < line_length)
      break;
    line_complete = false; // only blanks and the line end: read another line
  }
  int stored = 0;
  // A word longer than max_chars is split, not dropped: from "12 ab" with max_chars 1, successive
  // reads give "1", "2", "a" and "b".
  while (stored < max_chars && line_next < line_length && !blank(line[line_next]))
    buffer[stored++] = line[line_next++];
  buffer[stored] = '\0';
}

namespace {

void print_text(const char* format, va_list args) {
  char text[PRINT_CAPACITY];
  int wanted = std::vsnprintf(text, sizeof text, format, args);
  if (wanted <= 0)
    return;
  // vsnprintf returns the length the whole text would need, not what it stored: for 1500
  // characters, the 1023 that fit beside the zero byte are printed.
  int length = wanted < PRINT_CAPACITY ? wanted : PRINT_CAPACITY - 1;
  console_teletype(text, length);
  std::fwrite(text, 1, length, stderr);
  std::fflush(stderr);
}

} // namespace

void dos_print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  print_text(format, args);
  va_end(args);
}

// The exception runs the destructors on its way out, so a catch-all handler in between must
// rethrow it or the program goes on.
void dos_exit(int status) { throw ProgramExit{status}; }

void dos_fatal(const char* format, ...) {
  va_list args;
  va_start(args, format);
  print_text(format, args);
  va_end(args);
  dos_exit(1);
}

void dos_fatal_after_answer(const char* format, ...) {
  va_list args;
  va_start(args, format);
  print_text(format, args);
  va_end(args);
  char answer[2];
  dos_read_word(answer, 1);
  dos_exit(1);
}

void dos_reset_input() {
  line_length = 0;
  line_next = 0;
  line_complete = false;
}
