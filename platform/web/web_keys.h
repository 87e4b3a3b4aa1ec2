// From the browser's key events to what the PC's BIOS reports, and the
// page's own hotkeys. Pure functions of the event's fields (its `key` value
// and modifiers), so they are table-tested without a browser.
#pragma once

#include "platform/keyboard.h"

#include <optional>
#include <string_view>

// The keys the page keeps for itself; they never reach the program.
enum class WebHotkey { NONE, SLOWER, FASTER, UNLIMITED, ASPECT_CORRECTION, FULL_SCREEN, SCREENSHOT };

WebHotkey web_hotkey(std::string_view key, bool alt);

// The keystroke of a key press (or a repeat of a held key) whose `key`
// value is this UTF-8 text: a named key as the window maps it, Ctrl with a
// letter, or a printable character that code page 437 has (scan code 0).
// None for anything else (a lone modifier, a character the PC lacks).
std::optional<Keystroke> web_key_stroke(std::string_view key, bool ctrl, bool alt);
