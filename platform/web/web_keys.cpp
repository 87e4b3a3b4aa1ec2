#include "platform/web/web_keys.h"

#include "platform/bios_keys.h"
#include "platform/display/cp437.h"
#include "platform/display/utf8.h"
#include "platform/front/hotkeys.h"

namespace {

// The browser's names of the keys that reach the program as the window
// gives them. The browser already reads the keypad as these keys when
// NumLock is off.
struct NamedDomKey {
  std::string_view dom;
  Keystroke key;
};
constexpr NamedDomKey NAMED_DOM_KEYS[] = {
    {"Enter", bios_key::ENTER},      {"Escape", bios_key::ESC},       {"Backspace", bios_key::BACKSPACE},
    {"Tab", bios_key::TAB},          {" ", bios_key::SPACE},          {"ArrowUp", bios_key::UP},
    {"ArrowDown", bios_key::DOWN},   {"ArrowLeft", bios_key::LEFT},   {"ArrowRight", bios_key::RIGHT},
    {"PageUp", bios_key::PGUP},      {"PageDown", bios_key::PGDN},    {"Home", bios_key::HOME},
    {"End", bios_key::END},          {"Insert", bios_key::INS},       {"Delete", bios_key::DEL},
    {"F1", bios_function_key(1)},    {"F2", bios_function_key(2)},    {"F3", bios_function_key(3)},
    {"F4", bios_function_key(4)},    {"F5", bios_function_key(5)},    {"F6", bios_function_key(6)},
    {"F7", bios_function_key(7)},    {"F8", bios_function_key(8)},    {"F9", bios_function_key(9)},
    {"F10", bios_function_key(10)},  {"F11", bios_function_key(11)},  {"F12", bios_function_key(12)},
};

} // namespace

std::optional<Keystroke> web_key_stroke(std::string_view key, bool ctrl, bool alt) {
  if (key == "Enter" && alt)
    return HOTKEY_ALT_ENTER;
  for (const NamedDomKey& named : NAMED_DOM_KEYS)
    if (key == named.dom)
      return named.key;
  if (key.empty())
    return std::nullopt;
  const Utf8Char c = utf8_decode(key);
  if (!c.valid || c.length != key.size())
    return std::nullopt; // a named key the PC lacks ("Shift", "F13", ...)
  // Ctrl with a letter of the layout in force; with Alt too it is AltGr on
  // many layouts, which types a character instead.
  if (ctrl && !alt) {
    if (c.code >= 'a' && c.code <= 'z')
      return bios_ctrl_letter(static_cast<int>(c.code - 'a'));
    if (c.code >= 'A' && c.code <= 'Z')
      return bios_ctrl_letter(static_cast<int>(c.code - 'A'));
    return std::nullopt;
  }
  if (const auto byte = cp437_from_unicode(c.code))
    return Keystroke{*byte, 0};
  return std::nullopt;
}
