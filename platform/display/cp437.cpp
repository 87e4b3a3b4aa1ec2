#include "platform/display/cp437.h"

#include "platform/display/utf8.h"

namespace {

// Byte 0 maps to U+0000 so that every byte has its own character and the
// table can be inverted; it is drawn and dumped as a blank.
constexpr char32_t CP437[256] = {
    U'\0', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►',  U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ',  U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0',  U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@',  U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P',  U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`',  U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p',  U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç',  U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É',  U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á',  U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░',  U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└',  U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨',  U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α',  U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡',  U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

} // namespace

char32_t cp437_to_unicode(uint8_t ch) { return CP437[ch]; }

char cp437_to_ascii(uint8_t ch) {
  if (ch >= 0x20 && ch < 0x7F)
    return static_cast<char>(ch);
  switch (ch) {
  case 0x00: case 0xFF: return ' ';
  case 0xB3: case 0xBA: return '|';
  case 0xC4: case 0xCD: return '-';
  case 0xB0: case 0xB1: case 0xB2: case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF:
  case 0xFE: return '#';
  case 0x07: case 0xF9: case 0xFA: return '.';
  default: break;
  }
  // The straight lines were taken above, so of this range 0xC5 (┼) gives '+', while 0x9B (¢) and
  // 0xE1 (ß) lie outside it and give '?'.
  return ch > 0xB3 && ch < 0xDB ? '+' : '?'; // the rest of the line drawing: corners and joints
}

std::optional<uint8_t> cp437_from_unicode(char32_t c) {
  // ASCII, control characters included, is the lower half of the page.
  if (c < 0x80)
    return static_cast<uint8_t>(c);
  // The symbols of bytes 1 to 31 and 127 are found here too: U+263A gives 1. Table entries are
  // distinct, so the first match is the only one.
  for (int b = 0; b < 256; ++b)
    if (CP437[b] == c)
      return static_cast<uint8_t>(b);
  return std::nullopt;
}

std::string cp437_to_utf8(uint8_t ch) {
  return ch == 0 ? std::string(" ") : utf8_encode(CP437[ch]);
}

std::string cp437_from_host_text(const std::string& text) {
  std::string out;
  std::string_view rest = text;
  while (!rest.empty()) {
    const Utf8Char c = utf8_decode(rest);
    const auto byte = c.valid ? cp437_from_unicode(c.code) : std::nullopt;
    out += byte ? static_cast<char>(*byte) : '?';
    // Invalid input also moves on by its reported length, with one '?' each time, so the loop
    // relies on utf8_decode never giving length 0 for a non-empty rest.
    rest.remove_prefix(c.length);
  }
  return out;
}

std::string cp437_to_host_text(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    const auto byte = static_cast<uint8_t>(ch);
    // The table would turn byte 10 into ◙ instead of keeping the line feed. Higher bytes survive
    // the round trip: 0x82 becomes é, two bytes of UTF-8, and cp437_from_host_text finds 0x82
    // again.
    if (byte < 0x80)
      out += ch;
    else
      utf8_append(out, CP437[byte]);
  }
  return out;
}
