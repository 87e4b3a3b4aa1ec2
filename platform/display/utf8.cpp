/*
 * Converts between code points and UTF-8 bytes. Decoding takes the length from the lead byte,
 * gathers the continuation bytes and judges the value only at the end; encoding picks the length
 * by the size of the value and checks nothing, so a surrogate is written out too.
 */
#include "platform/display/utf8.h"

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

} // namespace

Utf8Char utf8_decode(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80)
    return {lead, 1, true};

  std::size_t length;
  char32_t code;
  char32_t smallest; // below this the same value has a shorter form
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return {0, 1, false}; // a stray continuation byte, or 0xF8..0xFF
  }

  std::size_t taken = 1;
  // Stops in front of a byte that is no continuation, leaving it to start the next character.
  while (taken < length && taken < text.size() &&
         is_continuation(static_cast<unsigned char>(text[taken]))) {
    // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    code = (code << 6) | (static_cast<unsigned char>(text[taken]) & 0x3F);
    ++taken;
  }
  // C0 80 fails here: its value 0 is below 0x80, yet both bytes count as taken.
  const bool valid = taken == length && code >= smallest && code <= 0x10FFFF &&
                     !(code >= 0xD800 && code <= 0xDFFF);
  return {code, taken, valid};
}

void utf8_append(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string utf8_encode(char32_t code) {
  std::string out;
  utf8_append(out, code);
  return out;
}
