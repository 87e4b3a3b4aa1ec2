#include "screen/keys.h"

#include "platform/keyboard.h"

namespace {

uint8_t translate_scan_code(uint8_t scan) {
  switch (scan) {
  case 72: return KEY_UP;
  case 73: return KEY_PGUP;
  case 75: return KEY_LEFT;
  case 77: return KEY_RIGHT;
  case 80: return KEY_DOWN;
  case 81: return KEY_PGDN;
  default: return 0;
  }
}

} // namespace

uint8_t read_key() {
  if (!keyboard_key_waiting())
    return 0;
  Keystroke key = keyboard_read();
  if (key.ch != 0)
    return key.ch;
  return translate_scan_code(key.scan);
}
