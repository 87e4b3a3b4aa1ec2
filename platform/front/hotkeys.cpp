/*
 * Matches a keystroke against the hotkey table and the front end's set, then steps the caller's
 * pace or calls the installed tools. Help text comes from the same table.
 */
#include "platform/front/hotkeys.h"

#include "platform/front/front_end.h"
#include "platform/front/pace.h"

HotkeyPress hotkey_press(Keystroke key, bool repeat, HotkeySet keeps, PaceChoice& pace, int64_t now_ms) {
  const Hotkey hotkey = hotkey_of(key);
  FrontEndTools* const tools = platform_front_end();
  // A tool key without tools counts as not kept, so `tools` is never null in the switch below.
  if (hotkey == Hotkey::NONE || !(keeps & hotkey_bit(hotkey)) || ((HOTKEYS_TOOLS & hotkey_bit(hotkey)) && !tools))
    return {};
  if (repeat)
    return {hotkey, false};
  switch (hotkey) {
  case Hotkey::PACE_SLOWER:
    pace.slower();
    break;
  case Hotkey::PACE_FASTER:
    pace.faster();
    break;
  case Hotkey::PACE_UNLIMITED:
    pace.toggle_unlimited();
    break;
  case Hotkey::PLOT:
    tools->plot();
    break;
  case Hotkey::SNAPSHOT:
    tools->snapshot();
    break;
  case Hotkey::RECORD:
    tools->record(now_ms);
    break;
  // The picture's keys do nothing here; the result tells the backend to act.
  default:
    break;
  }
  return {hotkey, true};
}

std::string hotkey_help(HotkeySet keys) {
  constexpr std::size_t LABEL_WIDTH = 18;
  std::string lines;
  for (const HotkeyKey& entry : HOTKEY_KEYS)
    if (keys & hotkey_bit(entry.hotkey)) {
      lines += "  ";
      lines += entry.label;
      lines.append(LABEL_WIDTH - entry.label.size(), ' ');
      lines += entry.does;
      lines += '\n';
    }
  return lines;
}
