/*
 * Compares the built-in display data with values written out by hand: the default palette, the
 * conversions between code page 437 bytes, Unicode, ASCII and UTF-8, and the text glyph bitmaps.
 * Spot values pin down single entries, while loops over whole ranges check rules that a few
 * samples would miss. The tests share no state and need no set-up, so they can run in any order.
 */
#include "platform/display/cp437.h"
#include "platform/display/palette.h"
#include "platform/display/render.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Palette, DefaultPaletteKnownEntries) {
  const uint32_t* palette = vga_default_palette();
  const std::pair<int, uint32_t> known[] = {
      {0, 0x000000},   {1, 0x0000AA},   {4, 0xAA0000},   {6, 0xAA5500},   {7, 0xAAAAAA},
      {8, 0x555555},   {15, 0xFFFFFF},  {16, 0x000000},  {17, 0x141414},  {31, 0xFFFFFF},
      {32, 0x0000FF},  {36, 0xFF00FF},  {40, 0xFF0000},  {44, 0xFFFF00},  {48, 0x00FF00},
      {52, 0x00FFFF},  {55, 0x0041FF},  {56, 0x7D7DFF},  {104, 0x000071}, {176, 0x000041},
      {247, 0x2C3041}, {248, 0x000000}, {255, 0x000000},
  };
  for (const auto& [index, rgb] : known)
    EXPECT_EQ(palette[index], rgb) << "colour " << index;
}

TEST(Palette, FirstSixteenAreTheTextColours) {
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(vga_default_palette()[i], TEXT_COLOURS[i]) << i;
}

TEST(Cp437, KnownCharacters) {
  EXPECT_EQ(cp437_to_unicode(1), U'☺');
  EXPECT_EQ(cp437_to_unicode(31), U'▼');
  EXPECT_EQ(cp437_to_unicode('A'), U'A');
  EXPECT_EQ(cp437_to_unicode(127), U'⌂');
  EXPECT_EQ(cp437_to_unicode(128), U'Ç');
  EXPECT_EQ(cp437_to_unicode(196), U'─');
  EXPECT_EQ(cp437_to_unicode(225), U'ß');
  EXPECT_EQ(cp437_to_unicode(255), U'\u00A0');
  EXPECT_EQ(cp437_to_utf8(0), " ");
  EXPECT_EQ(cp437_to_utf8(201), "╔");
  EXPECT_EQ(cp437_to_utf8('%'), "%");
}

TEST(Cp437, AsciiStandIns) {
  // Box lines keep their direction: verticals become '|', horizontals '-', corners and junctions
  // '+'. Blocks and shades become '#', and a character with no likeness, such as 0x82, becomes
  // '?'.
  const std::pair<uint8_t, char> cases[] = {
      {'A', 'A'},  {'~', '~'},  {' ', ' '},  {0, ' '},    {255, ' '},  {0xB3, '|'}, {0xBA, '|'},
      {0xC4, '-'}, {0xCD, '-'}, {0xC9, '+'}, {0xDA, '+'}, {0xCE, '+'}, {0xB4, '+'}, {0xDB, '#'},
      {0xB0, '#'}, {0xDF, '#'}, {0xFE, '#'}, {0xFA, '.'}, {0x82, '?'}, {1, '?'},    {127, '?'},
  };
  for (auto [byte, ascii] : cases)
    EXPECT_EQ(cp437_to_ascii(byte), ascii) << int(byte);
  for (int b = 0; b < 256; ++b) {
    // Where char is signed, a byte above 127 passed through unchanged would be negative and fail
    // the lower bound.
    char c = cp437_to_ascii(static_cast<uint8_t>(b));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << b;
  }
}

TEST(Cp437, EveryByteRoundTrips) {
  // This can hold only if all 256 code points differ: if bytes 0 and 32 shared one, the way back
  // could return just one of them.
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(cp437_from_unicode(cp437_to_unicode(static_cast<uint8_t>(b))), b) << b;
  EXPECT_EQ(cp437_from_unicode(U'€'), std::nullopt);
  EXPECT_EQ(cp437_from_unicode(U'\U0001F600'), std::nullopt);
}

TEST(Cp437, HostTextDecodesStrictUtf8) {
  // The number of question marks matters: a malformed sequence with its continuation bytes gives
  // one, but 0xFF and 0xFE give one each. A letter that cuts a sequence short is kept. The literal
  // "\x9a" "ber" is split because b and e are hex digits and would join the escape.
  const std::pair<std::string, std::string> cases[] = {
      {"plain ASCII ~", "plain ASCII ~"},
      {"\x01\t\x7f", "\x01\t\x7f"},              // control bytes as themselves
      {"Über ░▒▓ ☺", "\x9a" "ber \xb0\xb1\xb2 \x01"},
      {"a€b", "a?b"},                            // not on the page
      {"\xf0\x9f\x98\x80", "?"},                 // four bytes, not on the page
      {"\x80x", "?x"},                           // stray continuation byte
      {"\xff\xfe", "??"},
      {"\xc0\xaf", "?"},                         // overlong '/'
      {"\xe0\x80\xaf", "?"},                     // overlong, three bytes
      {"\xed\xa0\x80", "?"},                     // surrogate
      {"\xf4\x90\x80\x80", "?"},                 // past U+10FFFF
      {"\xe2\x94", "?"},                         // cut short at the end
      {"\xe2\x94z", "?z"},                       // cut short by a letter
      {"\xc3", "?"},
  };
  for (const auto& [host, page] : cases)
    EXPECT_EQ(cp437_from_host_text(host), page) << host;
}

TEST(TextGlyphs, BlankCharactersDrawNothing) {
  for (int ch : {0, 32, 255})
    for (int row = 0; row < 16; ++row)
      EXPECT_EQ(text_glyph(static_cast<uint8_t>(ch))[row], 0) << ch << " row " << row;
}

TEST(TextGlyphs, BlockAndLineCharactersReachTheCellEdges) {
  // Box-drawing characters must join their neighbours across cells.
  const uint8_t* full_block = text_glyph(219);
  for (int row = 0; row < 16; ++row)
    EXPECT_EQ(full_block[row], 0xFF) << row;
  const uint8_t* horizontal = text_glyph(196);
  // The stroke may lie in whichever row the font chooses; it just has to span all eight pixels.
  bool full_row = false;
  for (int row = 0; row < 16; ++row)
    full_row = full_row || horizontal[row] == 0xFF;
  EXPECT_TRUE(full_row);
  const uint8_t* vertical = text_glyph(179);
  EXPECT_NE(vertical[0], 0);
  EXPECT_EQ(vertical[0], vertical[15]);
}

TEST(TextGlyphs, PrintableCharactersAreDistinct) {
  for (int a = 33; a < 127; ++a) {
    // The length is given because a glyph can hold zero rows, which would end a C string early.
    const std::string glyph_a(reinterpret_cast<const char*>(text_glyph(a)), 16);
    EXPECT_NE(glyph_a, std::string(16, '\0')) << a;
    // Starting at a + 1 compares each pair once: 94 characters make 4371 pairs.
    for (int b = a + 1; b < 127; ++b)
      EXPECT_NE(glyph_a, std::string(reinterpret_cast<const char*>(text_glyph(b)), 16))
          << a << " and " << b;
  }
}

} // namespace
