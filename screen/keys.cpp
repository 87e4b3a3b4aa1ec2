/*
 * Turns a waiting keystroke into one byte: a nonzero character passes unchanged, and only a zero
 * one sends the scan code through the table. A scan code the table lacks gives 0, which callers
 * cannot tell from no key.
 */
#include "screen/keys.h"

#include "platform/bios_keys.h"
#include "platform/keyboard.h"

namespace {

// The extended keys the program reads, with the code each reads as.
struct ExtendedKey {
  uint8_t scan;
  uint8_t code;
};
constexpr ExtendedKey EXTENDED_KEYS[] = {
    {bios_key::UP.scan, KEY_UP},       {bios_key::PGUP.scan, KEY_PGUP}, {bios_key::LEFT.scan, KEY_LEFT},
    {bios_key::RIGHT.scan, KEY_RIGHT}, {bios_key::DOWN.scan, KEY_DOWN}, {bios_key::PGDN.scan, KEY_PGDN},
};

uint8_t translate_scan_code(uint8_t scan) {
  for (const ExtendedKey& key : EXTENDED_KEYS)
    if (key.scan == scan)
      return key.code;
  return 0;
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
