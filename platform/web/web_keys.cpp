#include "platform/web/web_keys.h"

#include "platform/display/cp437.h"
#include "platform/display/utf8.h"
#include "platform/headless/key_script.h"

namespace {

// The browser's names of the keys that reach the program as named keys,
// with the key script's names, whose table gives their BIOS keystrokes. The
// browser already reads the keypad as these keys when NumLock is off.
struct NamedDomKey {
  std::string_view dom, script;
};
constexpr NamedDomKey NAMED_DOM_KEYS[] = {
    {"Enter", "ENTER"},  {"Escape", "ESC"},     {"Backspace", "BKSP"},  {"Tab", "TAB"},
    {" ", "SPACE"},      {"ArrowUp", "UP"},     {"ArrowDown", "DOWN"},  {"ArrowLeft", "LEFT"},
    {"ArrowRight", "RIGHT"}, {"PageUp", "PGUP"}, {"PageDown", "PGDN"},  {"Home", "HOME"},
    {"End", "END"},      {"Insert", "INS"},     {"Delete", "DEL"},      {"F1", "F1"},
    {"F2", "F2"},        {"F3", "F3"},          {"F4", "F4"},           {"F8", "F8"},
    {"F9", "F9"},
};

} // namespace

WebHotkey web_hotkey(std::string_view key, bool alt) {
  if (key == "F5")
    return WebHotkey::SLOWER;
  if (key == "F6")
    return WebHotkey::FASTER;
  if (key == "F7")
    return WebHotkey::UNLIMITED;
  if (key == "F10")
    return WebHotkey::ASPECT_CORRECTION;
  if (key == "F11" || (key == "Enter" && alt))
    return WebHotkey::FULL_SCREEN;
  if (key == "F12")
    return WebHotkey::SCREENSHOT;
  return WebHotkey::NONE;
}

std::optional<Keystroke> web_key_stroke(std::string_view key, bool ctrl, bool alt) {
  for (const NamedDomKey& named : NAMED_DOM_KEYS)
    if (key == named.dom)
      return key_script_named_key(named.script);
  if (key.empty())
    return std::nullopt;
  const Utf8Char c = utf8_decode(key);
  if (!c.valid || c.length != key.size())
    return std::nullopt; // a named key the PC lacks ("Shift", "F13", ...)
  // Ctrl with a letter of the layout in force; with Alt too it is AltGr on
  // many layouts, which types a character instead.
  if (ctrl && !alt) {
    if (c.code >= 'a' && c.code <= 'z')
      return key_script_named_key(std::string{"CTRL-"} + static_cast<char>(c.code - 'a' + 'A'));
    if (c.code >= 'A' && c.code <= 'Z')
      return key_script_named_key(std::string{"CTRL-"} + static_cast<char>(c.code));
    return std::nullopt;
  }
  if (const auto byte = cp437_from_unicode(c.code))
    return Keystroke{*byte, 0};
  return std::nullopt;
}
