// The front ends' own keys, F3 to F12, as one table: each backend turns its
// input into the keystroke the PC's BIOS reports (as for every other key)
// and looks it up here, so a key means the same in the window, the terminal
// and the page. Which of them a front end keeps is its set below; a key it
// does not keep reaches the program, which does nothing with function keys.
//
// Held keys: a hotkey acts once per press. The repeats of a held key are
// still kept from the program but do nothing, in every front end, so a
// held F6 steps the pace once. (A terminal sends a repeat as the same bytes
// as a press, and so can only count it as one.)
#pragma once

#include "platform/bios_keys.h"
#include "platform/keyboard.h"

#include <cstdint>
#include <string>
#include <string_view>

class PaceChoice;

enum class Hotkey {
  NONE,
  PLOT,              // F4: the population of the run so far, plotted
  PACE_SLOWER,       // F5: one step down the pace ladder
  PACE_FASTER,       // F6: one step up
  PACE_UNLIMITED,    // F7: unlimited, and back to the last speed
  SNAPSHOT,          // F8: the grid saved as a pattern file
  RECORD,            // F9: a GIF recording started or stopped
  ASPECT_CORRECTION, // F10: 4:3 on and off
  FULL_SCREEN,       // F11, or Alt+Enter
  SCREENSHOT,        // F12: the picture as a PNG
  ZOOM_RESET,        // F3: the picture whole again after a zoom (Ctrl+wheel)
};

// Alt+Enter, as the PC's BIOS reports it (an extended key, the scan code
// of Enter).
constexpr Keystroke HOTKEY_ALT_ENTER{0, 28};

struct HotkeyKey {
  Hotkey hotkey;
  Keystroke key;
  std::string_view name;  // as the page's script names it
  std::string_view label; // as a user types it
  std::string_view does;  // as --help says it
};
constexpr HotkeyKey HOTKEY_KEYS[] = {
    {Hotkey::PLOT, bios_function_key(4), "PLOT", "F4", "plots the population of the run so far"},
    {Hotkey::PACE_SLOWER, bios_function_key(5), "PACE_SLOWER", "F5", "runs one step slower along the ladder of --speed"},
    {Hotkey::PACE_FASTER, bios_function_key(6), "PACE_FASTER", "F6", "runs one step faster along the ladder of --speed"},
    {Hotkey::PACE_UNLIMITED, bios_function_key(7), "PACE_UNLIMITED", "F7", "unlimited, and back to the last speed"},
    {Hotkey::SNAPSHOT, bios_function_key(8), "SNAPSHOT", "F8", "saves the grid as a pattern file in patterns/"},
    {Hotkey::RECORD, bios_function_key(9), "RECORD", "F9", "starts and stops a GIF recording of the graphics screen"},
    {Hotkey::ASPECT_CORRECTION, bios_function_key(10), "ASPECT_CORRECTION", "F10", "4:3 aspect correction on and off"},
    {Hotkey::FULL_SCREEN, bios_function_key(11), "FULL_SCREEN", "F11", "full screen on and off"},
    {Hotkey::FULL_SCREEN, HOTKEY_ALT_ENTER, "FULL_SCREEN", "Alt+Enter", "full screen on and off"},
    {Hotkey::SCREENSHOT, bios_function_key(12), "SCREENSHOT", "F12", "a PNG screenshot in the working directory"},
    {Hotkey::ZOOM_RESET, bios_function_key(3), "ZOOM_RESET", "F3", "shows a zoomed picture whole again"},
};

// The hotkey a keystroke is, or NONE.
constexpr Hotkey hotkey_of(Keystroke key) {
  for (const HotkeyKey& entry : HOTKEY_KEYS)
    if (entry.key.ch == key.ch && entry.key.scan == key.scan)
      return entry.hotkey;
  return Hotkey::NONE;
}

// A set of hotkeys, one bit each.
using HotkeySet = uint32_t;
constexpr HotkeySet hotkey_bit(Hotkey hotkey) { return HotkeySet{1} << static_cast<int>(hotkey); }
constexpr HotkeySet HOTKEYS_PACE =
    hotkey_bit(Hotkey::PACE_SLOWER) | hotkey_bit(Hotkey::PACE_FASTER) | hotkey_bit(Hotkey::PACE_UNLIMITED);
// The front-end tools' (platform/front/front_end.h): kept only while tools are in force.
constexpr HotkeySet HOTKEYS_TOOLS = hotkey_bit(Hotkey::PLOT) | hotkey_bit(Hotkey::SNAPSHOT) | hotkey_bit(Hotkey::RECORD);
constexpr HotkeySet HOTKEYS_PICTURE = hotkey_bit(Hotkey::ASPECT_CORRECTION) | hotkey_bit(Hotkey::FULL_SCREEN) |
                                     hotkey_bit(Hotkey::SCREENSHOT) | hotkey_bit(Hotkey::ZOOM_RESET);

// What each front end keeps: the terminal does not own its picture.
constexpr HotkeySet WINDOW_HOTKEYS = HOTKEYS_PACE | HOTKEYS_TOOLS | HOTKEYS_PICTURE;
constexpr HotkeySet TERMINAL_HOTKEYS = HOTKEYS_PACE | HOTKEYS_TOOLS;
constexpr HotkeySet PAGE_HOTKEYS = HOTKEYS_PACE | HOTKEYS_TOOLS | HOTKEYS_PICTURE;

struct HotkeyPress {
  Hotkey hotkey = Hotkey::NONE; // NONE: the keystroke is the program's
  bool acts = false;            // a press, not the repeat of a held key
};

// A keystroke of an interactive backend before the program may have it.
// When it is a hotkey of `keeps`, returns it, having done on a press what
// the platform does of it (the pace steps, a tool's key goes to the tools
// in force); the backend then does the rest (the picture's keys, showing
// the new pace) when `acts`.
HotkeyPress hotkey_press(Keystroke key, bool repeat, HotkeySet keeps, PaceChoice& pace, int64_t now_ms);

// --help's lines for the keys of a set, one a key in the table's order.
std::string hotkey_help(HotkeySet keys);
