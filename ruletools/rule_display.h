// The rule table: all 256 genes, or only those the run has consulted, as
// 7 x 7 blocks coloured by behaviour, each with a glyph of its neighbourhood.
// Genes are placed by display position: by number of live neighbours, then
// by gene number.
#pragma once

#include <cstdint>

constexpr int16_t RULE_DISPLAY_ALL = -1, RULE_DISPLAY_USED = -2;

// Clears the text screen, switches to graphics and draws the table of the
// chromosome. In RULE_DISPLAY_USED a gene whose used flag is not set gets a
// black block (its glyph still shows). Nothing is drawn on the text lines
// above (y 0..7) and below (y 152..159) the table.
void rule_display(int16_t chromosome, int16_t mode);

// The gene at display position p (0..255); -1 for any other p.
int16_t rule_gene_at_position(int16_t p);
// The smallest gene from start (0 when start is negative) up to 255 with
// `count` bits set; -1 when there is none.
int16_t rule_next_gene_with_count(int16_t count, int16_t start);
// The gene's eight neighbour pixels, two pixels from the block centre (x, y):
// white (31) for a set bit, black for a clear one. The centre keeps its colour.
void rule_draw_neighbourhood_glyph(int16_t gene, int16_t x, int16_t y);

// --- Layout and colours shared with the rule editor --------------------------

// Display positions a row of the table holds.
constexpr int16_t RULE_TABLE_ROW_LENGTH = 30;

struct BlockCentre {
  int16_t x, y;
};

// 30 positions a row, 10 pixels apart, with an extra 10-pixel gap after every
// tenth column; rows from y 20 down.
BlockCentre rule_block_centre(int16_t p);
// The display position of the block whose 7 x 7 square holds the frame
// pixel (x, y); -1 between and outside the blocks.
int16_t rule_position_at(int16_t x, int16_t y);
// The 7 x 7 square around the centre, in one colour.
void rule_draw_block(BlockCentre centre, uint8_t colour);
// The block colour of a behaviour code: on red, off blue, keep green, flip
// cyan; any other code magenta (5), a colour nothing else in the table
// uses, so an unusual gene stands out.
uint8_t rule_block_colour(int16_t code);
// A pixel of the frame; coordinates wrap into the 16-bit frame offset.
void rule_plot(int16_t x, int16_t y, uint8_t colour);
