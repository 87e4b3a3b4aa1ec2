// The terminal's key parser on arbitrary byte streams, with the caller's
// "no next byte in time" at arbitrary places: every keystroke it makes is
// one the BIOS could report (and every mouse report it reads is in range),
// it never holds more than it promises, it is back at rest after a timeout,
// and a printable byte read at rest is that key.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <iterator>

#include "tests/fuzz/fuzz_support.h"
#include "platform/bios_keys.h"
#include "platform/terminal/key_parser.h"

namespace {

bool same(Keystroke a, Keystroke b) { return a.ch == b.ch && a.scan == b.scan; }

// A named key, Ctrl with a letter (with its letter's scan code), or a typed
// character (scan code 0; Space and Esc have theirs, and the control
// characters of Ctrl with a letter are never typed alone).
bool biosable(Keystroke key) {
  if (std::any_of(std::begin(BIOS_KEY_NAMES), std::end(BIOS_KEY_NAMES),
                  [&](const BiosKeyName& named) { return same(named.key, key); }))
    return true;
  for (int letter = 0; letter < 26; ++letter)
    if (same(bios_ctrl_letter(letter), key))
      return true;
  return key.scan == 0 && key.ch > 26 && key.ch != ' ' && key.ch != 27;
}

// Takes everything pending; how many keystrokes there were. A mouse report
// holds numbers no larger than the parser keeps.
int drain(TermKeyParser& parser) {
  if (parser.mouse_pending()) {
    const TermMouseReport report = parser.take_mouse();
    for (int number : {report.code, report.column, report.row})
      FUZZ_CHECK(number >= 0 && number <= 9999);
  }
  int taken = 0;
  while (parser.pending()) {
    FUZZ_CHECK(biosable(parser.take()));
    FUZZ_CHECK(++taken <= 4);
  }
  return taken;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  TermKeyParser parser;
  while (input.remaining_bytes() > 0) {
    if (parser.awaiting_more() && input.ConsumeIntegralInRange<int>(0, 7) == 0) {
      parser.timeout();
      FUZZ_CHECK(!parser.awaiting_more());
      FUZZ_CHECK(drain(parser) <= 2);
      continue;
    }
    const auto byte = input.ConsumeIntegral<uint8_t>();
    const bool at_rest = !parser.awaiting_more();
    parser.feed(byte);
    if (at_rest && byte > ' ' && byte < 127) {
      FUZZ_CHECK(parser.pending());
      const Keystroke key = parser.take();
      FUZZ_CHECK(key.ch == byte && key.scan == 0);
      FUZZ_CHECK(!parser.pending());
      continue;
    }
    FUZZ_CHECK(drain(parser) <= 2);
  }
  return 0;
}
