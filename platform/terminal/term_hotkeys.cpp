#include "platform/terminal/term_hotkeys.h"

namespace {

struct Binding {
  Keystroke key;
  TermHotkey hotkey;
};

// As the key parser reports them: extended keys with their BIOS scan codes.
constexpr Binding BINDINGS[] = {
    {{0, 63}, TermHotkey::PACE_SLOWER},
    {{0, 64}, TermHotkey::PACE_FASTER},
    {{0, 65}, TermHotkey::PACE_UNLIMITED},
};

} // namespace

TermHotkey term_hotkey(Keystroke key) {
  for (const Binding& binding : BINDINGS)
    if (binding.key.ch == key.ch && binding.key.scan == key.scan)
      return binding.hotkey;
  return TermHotkey::NONE;
}
