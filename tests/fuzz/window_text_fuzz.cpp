// The window's text input on arbitrary UTF-8 (what an input method or a
// paste hands over): at most the room given is filled, and each keystroke is
// the code page 437 byte of one well-formed character of the text, in order.
#include <memory>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"
#include "platform/display/cp437.h"
#include "platform/display/utf8.h"
#include "platform/window/window_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  // The first byte is the room, the rest the event's zero-terminated text.
  const int max = data[0] % 40;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // Exactly max slots, so that ASan sees any store past them.
  auto out = std::make_unique<Keystroke[]>(static_cast<size_t>(max));
  const int stored = window_text_strokes(text.c_str(), out.get(), max);
  FUZZ_CHECK(stored >= 0 && stored <= max);

  std::string_view rest(text.c_str());
  int next = 0;
  while (!rest.empty() && next < stored) {
    const Utf8Char c = utf8_decode(rest);
    rest.remove_prefix(c.length);
    const auto byte = c.valid ? cp437_from_unicode(c.code) : std::nullopt;
    if (!byte)
      continue;
    FUZZ_CHECK(out[static_cast<size_t>(next)].ch == *byte && out[static_cast<size_t>(next)].scan == 0);
    ++next;
  }
  FUZZ_CHECK(next == stored);
  return 0;
}
