// The 8 x 8 font of text printed in the graphics mode. The glyphs are drawn
// here as pixel art and packed into bytes while compiling, so a malformed
// drawing is a build error rather than a wrong glyph on screen.
//
// Letters and digits keep to columns 0..6 and rows 0..6, leaving a blank
// column and row between neighbouring characters and lines; only descenders
// (and the underscore) reach row 7.
#include "platform/display/font8x8.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace {

using Glyph = std::array<uint8_t, 8>;
using Art = std::array<std::string_view, 8>;

// The distance from one glyph's first column to the next one's in a row of art. The last glyph has
// no blank after it, so a strip of n characters has rows of n * 9 - 1 characters: 71 for eight, 62
// for seven, 53 for six and 8 for a single glyph.
constexpr std::size_t GLYPH_STRIDE = 9; // eight pixels and one blank

// Several characters drawn side by side, one row of art per pixel row:
// 'X' is a set pixel, '.' a clear one.
struct Strip {
  // The characters drawn, left to right: the position here picks the block of art, so the order
  // must match the drawing. An escape such as \" or \xC9 counts as one character. The view is made
  // from a plain literal and ends at the first zero byte, so byte 0 can't be listed. A hex escape
  // takes in every hex digit that follows it, so a letter such as 'A' can't come straight after
  // one.
  std::string_view chars;
  // Top row first. If fewer than eight rows are given, the rest are empty views, which fail the
  // length check in pack; a ninth doesn't compile.
  Art rows;
};

// The order of the strips has no effect on the font, as each glyph is stored under its own byte
// value. A strip may hold any number of characters as long as all eight of its rows have the
// matching width; to add one, extend the string and append a blank and eight pixels to each row.
// The first twelve strips cover the printable ASCII characters, 32 to 126, without a gap.
constexpr Strip STRIPS[] = {
    {" !\"#$%&'",
     {"........ ...X.... .X..X... .X..X... ..X..... XX....X. .XXX.... ...X....",
      "........ ...X.... .X..X... .X..X... .XXXX... XX...X.. X...X... ...X....",
      "........ ...X.... .X..X... XXXXXX.. X.X..... ....X... X..X.... ..X.....",
      "........ ...X.... ........ .X..X... .XXX.... ...X.... .XX..... ........",
      "........ ...X.... ........ XXXXXX.. ..X.X... ..X..... X..X.X.. ........",
      "........ ........ ........ .X..X... XXXX.... .X...XX. X...X... ........",
      "........ ...X.... ........ .X..X... ..X..... X....XX. .XXX.X.. ........",
      "........ ........ ........ ........ ........ ........ ........ ........"}},
    {"()*+,-./",
     {"....X... ..X..... ........ ........ ........ ........ ........ ......X.",
      "...X.... ...X.... .X...X.. ...X.... ........ ........ ........ .....X..",
      "..X..... ....X... ..X.X... ...X.... ........ ........ ........ ....X...",
      "..X..... ....X... XXXXXXX. .XXXXX.. ........ .XXXXX.. ........ ...X....",
      "..X..... ....X... ..X.X... ...X.... ........ ........ ........ ..X.....",
      "...X.... ...X.... .X...X.. ...X.... ..XX.... ........ ..XX.... .X......",
      "....X... ..X..... ........ ........ ...X.... ........ ..XX.... X.......",
      "........ ........ ........ ........ ..X..... ........ ........ ........"}},
    {"01234567",
     {".XXXX... ..X..... .XXXX... .XXXX... ...XX... XXXXXX.. ..XXX... XXXXXX..",
      "X....X.. .XX..... X....X.. X....X.. ..X.X... X....... .X...... .....X..",
      "X...XX.. X.X..... .....X.. .....X.. .X..X... XXXXX... X....... ....X...",
      "X..X.X.. ..X..... ...XX... ..XXX... X...X... .....X.. XXXXX... ...X....",
      "X.X..X.. ..X..... .XX..... .....X.. XXXXXX.. .....X.. X....X.. ..X.....",
      "XX...X.. ..X..... X....... X....X.. ....X... X....X.. X....X.. ..X.....",
      ".XXXX... XXXXX... XXXXXX.. .XXXX... ....X... .XXXX... .XXXX... ..X.....",
      "........ ........ ........ ........ ........ ........ ........ ........"}},
    {"89:;<=>?",
     {".XXXX... .XXXX... ........ ........ ....X... ........ .X...... .XXXX...",
      "X....X.. X....X.. ..XX.... ..XX.... ...X.... ........ ..X..... X....X..",
      "X....X.. X....X.. ..XX.... ..XX.... ..X..... .XXXXX.. ...X.... .....X..",
      ".XXXX... .XXXXX.. ........ ........ .X...... ........ ....X... ...XX...",
      "X....X.. .....X.. ........ ........ ..X..... .XXXXX.. ...X.... ..X.....",
      "X....X.. ....X... ..XX.... ..XX.... ...X.... ........ ..X..... ........",
      ".XXXX... .XXX.... ..XX.... ...X.... ....X... ........ .X...... ..X.....",
      "........ ........ ........ ..X..... ........ ........ ........ ........"}},
    {"@ABCDEFG",
     {".XXXX... ..XX.... XXXXX... .XXXX... XXXX.... XXXXXX.. XXXXXX.. .XXXX...",
      "X....X.. .X..X... X....X.. X....X.. X...X... X....... X....... X....X..",
      "X.XXXX.. X....X.. X....X.. X....... X....X.. X....... X....... X.......",
      "X.X..X.. X....X.. XXXXX... X....... X....X.. XXXXX... XXXXX... X..XXX..",
      "X.XXXX.. XXXXXX.. X....X.. X....... X....X.. X....... X....... X....X..",
      "X....... X....X.. X....X.. X....X.. X...X... X....... X....... X....X..",
      ".XXXX... X....X.. XXXXX... .XXXX... XXXX.... XXXXXX.. X....... .XXXX...",
      "........ ........ ........ ........ ........ ........ ........ ........"}},
    {"HIJKLMNO",
     {"X....X.. .XXX.... .....X.. X....X.. X....... X.....X. X....X.. .XXXX...",
      "X....X.. ..X..... .....X.. X...X... X....... XX...XX. XX...X.. X....X..",
      "X....X.. ..X..... .....X.. X..X.... X....... X.X.X.X. X.X..X.. X....X..",
      "XXXXXX.. ..X..... .....X.. XXX..... X....... X..X..X. X..X.X.. X....X..",
      "X....X.. ..X..... .....X.. X..X.... X....... X.....X. X...XX.. X....X..",
      "X....X.. ..X..... X....X.. X...X... X....... X.....X. X....X.. X....X..",
      "X....X.. .XXX.... .XXXX... X....X.. XXXXXX.. X.....X. X....X.. .XXXX...",
      "........ ........ ........ ........ ........ ........ ........ ........"}},
    {"PQRSTUVW",
     {"XXXXX... .XXXX... XXXXX... .XXXX... XXXXXXX. X....X.. X.....X. X.....X.",
      "X....X.. X....X.. X....X.. X....X.. ...X.... X....X.. X.....X. X.....X.",
      "X....X.. X....X.. X....X.. X....... ...X.... X....X.. X.....X. X.....X.",
      "XXXXX... X....X.. XXXXX... .XXXX... ...X.... X....X.. .X...X.. X..X..X.",
      "X....... X..X.X.. X..X.... .....X.. ...X.... X....X.. .X...X.. X..X..X.",
      "X....... X...X... X...X... X....X.. ...X.... X....X.. ..X.X... X.X.X.X.",
      "X....... .XXX.X.. X....X.. .XXXX... ...X.... .XXXX... ...X.... .X...X..",
      "........ ........ ........ ........ ........ ........ ........ ........"}},
    {"XYZ[\\]^_",
     {"X.....X. X.....X. XXXXXX.. ..XXX... X....... ..XXX... ...X.... ........",
      ".X...X.. .X...X.. .....X.. ..X..... .X...... ....X... ..X.X... ........",
      "..X.X... ..X.X... ....X... ..X..... ..X..... ....X... .X...X.. ........",
      "...X.... ...X.... ...X.... ..X..... ...X.... ....X... ........ ........",
      "..X.X... ...X.... ..X..... ..X..... ....X... ....X... ........ ........",
      ".X...X.. ...X.... .X...... ..X..... .....X.. ....X... ........ ........",
      "X.....X. ...X.... XXXXXX.. ..XXX... ......X. ..XXX... ........ ........",
      "........ ........ ........ ........ ........ ........ ........ XXXXXXX."}},
    {"`abcdefg",
     {"..X..... ........ X....... ........ .....X.. ........ ..XXX... ........",
      "...X.... ........ X....... ........ .....X.. ........ .X...... ........",
      "........ .XXXX... XXXXX... .XXXX... .XXXXX.. .XXXX... XXXX.... .XXXXX..",
      "........ .....X.. X....X.. X....... X....X.. X....X.. .X...... X....X..",
      "........ .XXXXX.. X....X.. X....... X....X.. XXXXXX.. .X...... X....X..",
      "........ X....X.. X....X.. X....... X....X.. X....... .X...... .XXXXX..",
      "........ .XXXXX.. XXXXX... .XXXX... .XXXXX.. .XXXX... .X...... .....X..",
      "........ ........ ........ ........ ........ ........ ........ .XXXX..."}},
    {"hijklmno",
     {"X....... ..X..... ....X... X....... .XX..... ........ ........ ........",
      "X....... ........ ........ X....... ..X..... ........ ........ ........",
      "XXXXX... .XX..... ...XX... X...X... ..X..... XXX.XX.. XXXXX... .XXXX...",
      "X....X.. ..X..... ....X... X..X.... ..X..... X..X..X. X....X.. X....X..",
      "X....X.. ..X..... ....X... XXX..... ..X..... X..X..X. X....X.. X....X..",
      "X....X.. ..X..... ....X... X..X.... ..X..... X..X..X. X....X.. X....X..",
      "X....X.. .XXX.... X...X... X...X... .XXX.... X..X..X. X....X.. .XXXX...",
      "........ ........ .XXX.... ........ ........ ........ ........ ........"}},
    {"pqrstuvw",
     {"........ ........ ........ ........ .X...... ........ ........ ........",
      "........ ........ ........ ........ .X...... ........ ........ ........",
      "XXXXX... .XXXXX.. X.XXX... .XXXXX.. XXXX.... X....X.. X.....X. X.....X.",
      "X....X.. X....X.. XX...X.. X....... .X...... X....X.. X.....X. X.....X.",
      "X....X.. X....X.. X....... .XXXX... .X...... X....X.. .X...X.. X..X..X.",
      "XXXXX... .XXXXX.. X....... .....X.. .X..X... X....X.. ..X.X... X..X..X.",
      "X....... .....X.. X....... XXXXX... ..XX.... .XXXXX.. ...X.... .XX.XX..",
      "X....... .....X.. ........ ........ ........ ........ ........ ........"}},
    {"xyz{|}~",
     {"........ ........ ........ ...XX... ...X.... .XX..... ........",
      "........ ........ ........ ..X..... ...X.... ...X.... ........",
      "X....X.. X....X.. XXXXXX.. ..X..... ...X.... ...X.... .XX..X..",
      ".X..X... X....X.. ....X... .X...... ...X.... ....X... X..XX...",
      "..XX.... X....X.. ...X.... ..X..... ...X.... ...X.... ........",
      ".X..X... .XXXXX.. ..X..... ..X..... ...X.... ...X.... ........",
      "X....X.. .....X.. XXXXXX.. ...XX... ...X.... .XX..... ........",
      "........ .XXXX... ........ ........ ........ ........ ........"}},
    // Double-line box pieces, reaching the cell edges so that they join.
    {"\xC9\xBB\xC8\xBC\xCD\xBA",
     {"........ ........ ..X..X.. ..X..X.. ........ ..X..X..",
      "........ ........ ..X..X.. ..X..X.. ........ ..X..X..",
      "..XXXXXX XXXXXX.. ..X..XXX XXX..X.. XXXXXXXX ..X..X..",
      "..X..... .....X.. ..X..... .....X.. ........ ..X..X..",
      "..X..... .....X.. ..X..... .....X.. ........ ..X..X..",
      "..X..XXX XXX..X.. ..XXXXXX XXXXXX.. XXXXXXXX ..X..X..",
      "..X..X.. ..X..X.. ........ ........ ........ ..X..X..",
      "..X..X.. ..X..X.. ........ ........ ........ ..X..X.."}},
    // Centred dot, the three shades, full block, upper and lower half block.
    {"\xFA\xB0\xB1\xB2\xDB\xDF\xDC",
     {"........ X...X... X.X.X.X. .XXX.XXX XXXXXXXX XXXXXXXX ........",
      "........ ..X...X. .X.X.X.X XX.XXX.X XXXXXXXX XXXXXXXX ........",
      "........ X...X... X.X.X.X. .XXX.XXX XXXXXXXX XXXXXXXX ........",
      "...XX... ..X...X. .X.X.X.X XX.XXX.X XXXXXXXX XXXXXXXX ........",
      "...XX... X...X... X.X.X.X. .XXX.XXX XXXXXXXX ........ XXXXXXXX",
      "........ ..X...X. .X.X.X.X XX.XXX.X XXXXXXXX ........ XXXXXXXX",
      "........ X...X... X.X.X.X. .XXX.XXX XXXXXXXX ........ XXXXXXXX",
      "........ ..X...X. .X.X.X.X XX.XXX.X XXXXXXXX ........ XXXXXXXX"}},
};

// Any byte the font has no shape for still shows that something is there.
constexpr Art UNKNOWN_ART = {
    "........",
    ".XXXXX..",
    ".X...X..",
    ".X...X..",
    ".X...X..",
    ".XXXXX..",
    "........",
    "........"};

// The throws are never reached at run time: in a constant evaluation they
// turn a drawing mistake into a compile error.
consteval Glyph pack(const Art& rows, std::size_t index, std::size_t count) {
  // Must start at zero, because the pixel loop shifts bits into these bytes and doesn't assign
  // them whole.
  Glyph glyph{};
  for (std::size_t y = 0; y < glyph.size(); ++y) {
    // The row spans the whole strip, not just the glyph wanted. Its exact length is checked before
    // any indexing, which keeps each later access inside the view for an index below count.
    std::string_view row = rows[y];
    if (row.size() != count * GLYPH_STRIDE - 1)
      throw "a row of art has the wrong length";
    // Column of this glyph's leftmost pixel. In "@ABCDEFG", 'A' has index 1 and takes columns 9 to
    // 16, with its separator in column 17.
    std::size_t left = index * GLYPH_STRIDE;
    // The last glyph is left out because left + 8 is then the row's length: with eight glyphs,
    // index 7 starts at 63 and 63 + 8 = 71, one past the end. For the others the test catches art
    // that has slipped sideways while the row's total length still fits.
    if (index + 1 < count && row[left + 8] != ' ')
      throw "glyphs in a strip are separated by one blank";
    for (std::size_t x = 0; x < 8; ++x) {
      char pixel = row[left + x];
      // A stray blank inside a glyph is refused here too, so a row with its columns shifted can't
      // pass as clear pixels.
      if (pixel != 'X' && pixel != '.')
        throw "a pixel is drawn as 'X' or '.'";
      // The leftmost pixel is shifted in first and ends as the highest bit, the order in which the
      // console's pixel masks read a glyph row. The top row of 'A', "..XX....", becomes 00110000,
      // or 0x30. Eight shifts from zero just fill the byte, so the cast from int loses nothing.
      glyph[y] = static_cast<uint8_t>(glyph[y] << 1 | (pixel == 'X'));
    }
  }
  return glyph;
}

// Bytes 0 and 255 stay blank, like the space.
consteval std::array<Glyph, 256> build_font() {
  // Starts all zero, which is a blank glyph; entries that nothing below writes stay that way.
  std::array<Glyph, 256> font{};
  // Kept apart from the font because a blank glyph doesn't show whether it was drawn: the space is
  // drawn with clear pixels only, and without its flag it would be replaced by the box for unknown
  // characters.
  std::array<bool, 256> drawn{};
  for (const Strip& strip : STRIPS)
    for (std::size_t i = 0; i < strip.chars.size(); ++i) {
      // Where char is signed, a byte such as 0xC9 is negative; the cast makes it 201, a valid
      // index into both tables.
      auto ch = static_cast<uint8_t>(strip.chars[i]);
      // The flags are shared by all strips, so a repeat in another strip is caught as well.
      // Otherwise the later drawing would silently replace the earlier one.
      if (drawn[ch])
        throw "a character is drawn twice";
      drawn[ch] = true;
      // The count comes from the strip's own string, which ties the width of the art to the number
      // of characters listed.
      font[ch] = pack(strip.rows, i, strip.chars.size());
    }
  // The box goes through the same checks as a strip of one glyph, so its rows must be exactly
  // eight characters wide. Its second row, ".XXXXX..", packs to 0x7C.
  Glyph unknown = pack(UNKNOWN_ART, 0, 1);
  // Runs after all strips, when the flags are complete. The bounds leave out 0 and 255, which no
  // strip draws and which therefore keep their zero bytes.
  for (std::size_t ch = 1; ch < 255; ++ch)
    if (!drawn[ch])
      font[ch] = unknown;
  return font;
}

// Built once by the compiler, so no start-up code has to run before the first glyph is asked for.
constexpr std::array<Glyph, 256> FONT = build_font();

} // namespace

// Gives eight bytes, top row first. The table has an entry for every value of uint8_t, so no range
// check is needed, and the pointer stays valid for the whole run because the table is static.
const uint8_t* font8x8_glyph(uint8_t ch) { return FONT[ch].data(); }
