// From the browser's key events to what the PC's BIOS reports (the page's
// own keys among them, as platform/front/hotkeys.h looks them up). A pure
// function of the event's fields (its `key` value and modifiers), so it is
// table-tested without a browser.
#pragma once

#include "platform/keyboard.h"

#include <optional>
#include <string_view>

// The keystroke of a key press (or a repeat of a held key) whose `key`
// value is this UTF-8 text: a named key as the window maps it (Alt+Enter
// too), Ctrl with a
// letter, or a printable character that code page 437 has (scan code 0).
// None for anything else (a lone modifier, a character the PC lacks).
std::optional<Keystroke> web_key_stroke(std::string_view key, bool ctrl, bool alt);
