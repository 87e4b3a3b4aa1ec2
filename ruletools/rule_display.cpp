/*
 * Draws the rule table into the frame and converts between gene, display position and pixel. The
 * gene order is worked out once as a compile-time table, and a single function turns a position
 * into a block centre for both drawing and pixel lookup, so the two cannot disagree. rule_display
 * walks the positions: each gives a gene and a centre, then a block in the colour of the gene's
 * behaviour, then the glyph on top.
 */
#include "ruletools/rule_display.h"

#include <array>

#include "engine/chromosome.h"
#include "engine/frame_write.h"
#include "platform/console.h"
#include "ruletools/neighbours.h"
#include "screen/console_ops.h"

namespace {

constexpr int POSITIONS = 256;
constexpr int BLOCK_PITCH = 10;
constexpr int GROUP_COLUMNS = 10; // a gap follows every group of ten columns
constexpr int FIRST_CENTRE_X = 4;
constexpr int FIRST_CENTRE_Y = 20;
constexpr int BLOCK_REACH = 3;
constexpr int GLYPH_REACH = 2;
constexpr uint8_t GLYPH_SET = 31;   // the neighbour's bit is set
constexpr uint8_t GLYPH_CLEAR = 0;
constexpr uint8_t BLOCK_HIDDEN = 0; // used-genes mode, gene not used
constexpr uint8_t BLOCK_ODD_CODE = 5;

constexpr int16_t next_gene_with_count(int16_t count, int16_t start) {
  for (int gene = start < 0 ? 0 : start; gene < GENE_COUNT; ++gene)
    if (rule_live_neighbours(gene) == count)
      return static_cast<int16_t>(gene);
  return -1;
}

// The order walked once at compile time: the editor asks for a position's
// gene at every keyboard poll, which must stay cheap.
constexpr std::array<int16_t, POSITIONS> walk_display_order() {
  std::array<int16_t, POSITIONS> genes{};
  int16_t count = 0, start = 0;
  for (int p = 0; p < POSITIONS; ++p) {
    int16_t gene = next_gene_with_count(count, start);
    // Gene 0 fills position 0, the one-bit genes 1, 2, 4 up to 128 fill 1 to 8, and gene 3 opens
    // the two-bit run at 9. With 256 positions for 256 genes, a match turns up before the count
    // passes 8.
    while (gene == -1) {
      ++count;
      start = 0;
      gene = next_gene_with_count(count, start);
    }
    start = static_cast<int16_t>(gene + 1);
    genes[p] = gene;
  }
  return genes;
}

constexpr std::array<int16_t, POSITIONS> GENE_AT_POSITION = walk_display_order();

struct GlyphPixel {
  int bit, dx, dy;
};

// y grows downwards, so south is +2 and north -2. A reach of 2 keeps the pixels inside the block's
// reach of 3.
constexpr GlyphPixel GLYPH[8] = {
    {NEIGHBOUR_W, -GLYPH_REACH, 0},
    {NEIGHBOUR_SW, -GLYPH_REACH, GLYPH_REACH},
    {NEIGHBOUR_S, 0, GLYPH_REACH},
    {NEIGHBOUR_SE, GLYPH_REACH, GLYPH_REACH},
    {NEIGHBOUR_E, GLYPH_REACH, 0},
    {NEIGHBOUR_NE, GLYPH_REACH, -GLYPH_REACH},
    {NEIGHBOUR_N, 0, -GLYPH_REACH},
    {NEIGHBOUR_NW, -GLYPH_REACH, -GLYPH_REACH}
};

} // namespace

int16_t rule_next_gene_with_count(int16_t count, int16_t start) { return next_gene_with_count(count, start); }

int16_t rule_gene_at_position(int16_t p) {
  if (p < 0 || p >= POSITIONS)
    return -1;
  return GENE_AT_POSITION[p];
}

BlockCentre rule_block_centre(int16_t p) {
  const int row = p / RULE_TABLE_ROW_LENGTH, column = p % RULE_TABLE_ROW_LENGTH;
  // Position 255 is row 8, column 15: x is 150 + 4 + 10 = 164 and y is 80 + 20 = 100.
  return {static_cast<int16_t>(BLOCK_PITCH * column + FIRST_CENTRE_X + BLOCK_PITCH * (column / GROUP_COLUMNS)),
          static_cast<int16_t>(BLOCK_PITCH * row + FIRST_CENTRE_Y)};
}

int16_t rule_position_at(int16_t x, int16_t y) {
  for (int16_t p = 0; p < POSITIONS; ++p) {
    const BlockCentre c = rule_block_centre(p);
    // Blocks are 7 pixels wide at a pitch of 10, so no pixel lies in two of them and the first
    // match is the only one.
    if (x >= c.x - BLOCK_REACH && x <= c.x + BLOCK_REACH && y >= c.y - BLOCK_REACH && y <= c.y + BLOCK_REACH)
      return p;
  }
  return -1;
}

void rule_plot(int16_t x, int16_t y, uint8_t colour) {
  frame_write(static_cast<uint16_t>(FRAME_WIDTH * y + x), colour);
}

void rule_draw_block(BlockCentre centre, uint8_t colour) {
  for (int dy = -BLOCK_REACH; dy <= BLOCK_REACH; ++dy)
    for (int dx = -BLOCK_REACH; dx <= BLOCK_REACH; ++dx)
      rule_plot(static_cast<int16_t>(centre.x + dx), static_cast<int16_t>(centre.y + dy), colour);
}

uint8_t rule_block_colour(int16_t code) {
  switch (code) {
  case BEHAVIOUR_ON: return 4;
  case BEHAVIOUR_OFF: return 1;
  case BEHAVIOUR_KEEP: return 2;
  case BEHAVIOUR_FLIP: return 3;
  default: return BLOCK_ODD_CODE;
  }
}

void rule_draw_neighbourhood_glyph(int16_t gene, int16_t x, int16_t y) {
  for (const GlyphPixel& pixel : GLYPH)
    rule_plot(static_cast<int16_t>(x + pixel.dx), static_cast<int16_t>(y + pixel.dy),
              (gene & pixel.bit) ? GLYPH_SET : GLYPH_CLEAR);
}

void rule_display(int16_t chromosome, int16_t mode) {
  screen_clear();
  screen_set_mode(VIDEO_MODE_GRAPHICS);
  for (int16_t p = 0; p < POSITIONS; ++p) {
    const int16_t gene = GENE_AT_POSITION[p];
    // A mode that is neither constant hides every block.
    const bool shown = mode == RULE_DISPLAY_ALL ||
                       (mode == RULE_DISPLAY_USED && chromosome_gene_used(chromosome, gene) == 1);
    const BlockCentre centre = rule_block_centre(p);
    rule_draw_block(centre, shown ? rule_block_colour(chromosome_gene_behaviour(chromosome, gene)) : BLOCK_HIDDEN);
    // Has to follow the block, which would paint over the glyph's pixels.
    rule_draw_neighbourhood_glyph(gene, centre.x, centre.y);
  }
}
