// The terminal's key parser on arbitrary byte streams, with the caller's
// "no next byte in time" at arbitrary places: every keystroke it makes is
// one the BIOS could report, it never holds more than it promises, it is
// back at rest after a timeout, and a printable byte read at rest is that
// key.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>

#include "tests/fuzz/fuzz_support.h"
#include "platform/terminal/key_parser.h"

namespace {

// Scan codes of the extended keys: Home, Up, PgUp, Left, Right, End, Down,
// PgDn, Ins, Del, F1..F10, F11, F12.
constexpr std::array<uint8_t, 22> EXTENDED_SCANS = {71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 59,
                                                    60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134};
// The keys with both a character and a scan code: Esc, Enter, Backspace,
// Tab, Space.
constexpr std::array<Keystroke, 5> NAMED = {{{27, 1}, {13, 28}, {8, 14}, {9, 15}, {32, 57}}};

bool biosable(Keystroke key) {
  if (key.ch == 0)
    return std::find(EXTENDED_SCANS.begin(), EXTENDED_SCANS.end(), key.scan) != EXTENDED_SCANS.end();
  if (key.scan == 0)
    return key.ch != ' ' && key.ch != 27; // typed characters; Space and Esc have their scan codes
  return std::any_of(NAMED.begin(), NAMED.end(),
                     [&](Keystroke named) { return named.ch == key.ch && named.scan == key.scan; });
}

// Takes everything pending; how many there were.
int drain(TermKeyParser& parser) {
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
