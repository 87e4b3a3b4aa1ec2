// File names are shown in code page 437, whatever bytes the file system
// hands over: the conversion on arbitrary bytes gives at most one byte per
// input byte, keeps ASCII, turns what it cannot show into '?', and gives
// back a character's own byte for the UTF-8 of every code page 437 byte; a
// name typed in code page 437 and written as a host name reads back as typed.
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "platform/display/cp437.h"
#include "platform/display/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string shown = cp437_from_host_text(text);
  FUZZ_CHECK(shown.size() <= text.size());

  // Character by character: the decoder and the conversion agree.
  std::string_view rest = text;
  size_t out = 0;
  while (!rest.empty()) {
    const Utf8Char c = utf8_decode(rest);
    FUZZ_CHECK(c.length >= 1 && c.length <= 4 && c.length <= rest.size());
    FUZZ_CHECK(out < shown.size());
    const auto byte = static_cast<uint8_t>(shown[out++]);
    if (!c.valid) {
      FUZZ_CHECK(byte == '?');
    } else {
      FUZZ_CHECK(utf8_encode(c.code) == rest.substr(0, c.length));
      if (c.code < 0x80)
        FUZZ_CHECK(byte == c.code);
      else if (const auto own = cp437_from_unicode(c.code))
        FUZZ_CHECK(byte == *own);
      else
        FUZZ_CHECK(byte == '?');
    }
    rest.remove_prefix(c.length);
  }
  FUZZ_CHECK(out == shown.size());

  // Each byte of the code page, written out as UTF-8, reads back as itself.
  for (size_t i = 0; i < size; ++i) {
    const std::string utf8 = cp437_to_utf8(data[i]);
    if (data[i] != 0)
      FUZZ_CHECK(cp437_from_host_text(utf8) == std::string(1, static_cast<char>(data[i])));
  }

  // Any bytes taken as code page 437 text become well-formed UTF-8 that
  // converts back to exactly those bytes.
  const std::string host = cp437_to_host_text(text);
  for (std::string_view left = host; !left.empty();) {
    const Utf8Char c = utf8_decode(left);
    FUZZ_CHECK(c.valid);
    left.remove_prefix(c.length);
  }
  FUZZ_CHECK(cp437_from_host_text(host) == text);
  return 0;
}
