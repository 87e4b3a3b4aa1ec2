// Build-time tool: turns GNU Unifont's .hex file into the 8 x 16 glyph table
// of code page 437 that the text mode is drawn with.
//
//   text_glyph_gen UNIFONT.hex OUTPUT.cpp

#include "platform/display/cp437.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

using Glyph = std::array<uint8_t, 16>;

// The characters whose Unifont glyph is 16 pixels wide (or missing) cannot
// fit a text cell; they are drawn as this one instead.
constexpr char32_t FALLBACK = U'?';

int hex_digit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

// A hex number of digits only; -1 when it is anything else or too long.
long parse_hex(const std::string& digits) {
  if (digits.empty() || digits.size() > 6)
    return -1;
  long value = 0;
  for (char c : digits) {
    if (hex_digit(c) < 0)
      return -1;
    value = value * 16 + hex_digit(c);
  }
  return value;
}

// 8 x 16 glyphs are 32 digits, two per row; 16 x 16 ones are 64.
bool parse_narrow_glyph(const std::string& digits, Glyph& glyph) {
  if (digits.size() != 32)
    return false;
  for (int row = 0; row < 16; ++row) {
    const long value = parse_hex(digits.substr(2 * row, 2));
    if (value < 0)
      return false;
    glyph[row] = static_cast<uint8_t>(value);
  }
  return true;
}

// The narrow glyphs of the characters we need, by code point.
std::map<char32_t, Glyph> read_unifont(std::ifstream& in) {
  std::set<char32_t> wanted = {FALLBACK};
  for (int b = 0; b < 256; ++b)
    wanted.insert(cp437_to_unicode(static_cast<uint8_t>(b)));

  std::map<char32_t, Glyph> found;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
      continue;
    const long code = parse_hex(line.substr(0, colon));
    if (code < 0)
      continue;
    Glyph glyph{};
    const auto c = static_cast<char32_t>(code);
    if (wanted.count(c) && parse_narrow_glyph(line.substr(colon + 1), glyph))
      found[c] = glyph;
  }
  return found;
}

void write_table(std::FILE* out, const std::array<Glyph, 256>& glyphs) {
  std::fprintf(out, "// Generated at build time from GNU Unifont by text_glyph_gen.\n"
                    "#include \"platform/display/render.h\"\n\n"
                    "namespace {\n\nconst uint8_t TEXT_GLYPHS[256][16] = {\n");
  for (int b = 0; b < 256; ++b) {
    std::fprintf(out, "    {");
    for (int row = 0; row < 16; ++row)
      std::fprintf(out, "0x%02X%s", glyphs[b][row], row < 15 ? ", " : "");
    std::fprintf(out, "}, // %d\n", b);
  }
  std::fprintf(out, "};\n\n} // namespace\n\n"
                    "const uint8_t* text_glyph(uint8_t ch) { return TEXT_GLYPHS[ch]; }\n");
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: text_glyph_gen UNIFONT.hex OUTPUT.cpp\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "text_glyph_gen: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::map<char32_t, Glyph> found = read_unifont(in);
  if (!found.count(FALLBACK)) {
    std::fprintf(stderr, "text_glyph_gen: %s has no glyph for '?'\n", argv[1]);
    return 1;
  }

  std::array<Glyph, 256> glyphs{};
  for (int b = 0; b < 256; ++b) {
    // Null, space and the no-break space show nothing, whatever a font draws.
    if (b == 0 || b == 32 || b == 255)
      continue;
    const auto glyph = found.find(cp437_to_unicode(static_cast<uint8_t>(b)));
    if (glyph != found.end()) {
      glyphs[b] = glyph->second;
    } else {
      std::fprintf(stderr, "text_glyph_gen: no narrow glyph for byte %d, using '?'\n", b);
      glyphs[b] = found.at(FALLBACK);
    }
  }

  const std::string path = argv[2];
  const std::string partial = path + ".partial";
  std::FILE* out = std::fopen(partial.c_str(), "w");
  if (!out) {
    std::fprintf(stderr, "text_glyph_gen: cannot write %s\n", partial.c_str());
    return 1;
  }
  write_table(out, glyphs);
  if (std::fclose(out) != 0 || std::rename(partial.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "text_glyph_gen: cannot write %s\n", path.c_str());
    std::remove(partial.c_str());
    return 1;
  }
  return 0;
}
