/*
 * Checks where the genes stand in the rule table and how the drawn table looks, pixel for pixel.
 * The first tests compare the order, the search and the block centres mostly with written-out
 * values. The Display tests put a rule into chromosome 0, draw it and compare the frame with a
 * picture that table_model paints from a function giving each gene its colour. Genes and used
 * flags outlive a test, so the fixture resets them before and after each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/chromosome.h"
#include "platform/front/backend.h"
#include "platform/console.h"
#include "ruletools/presets.h"
#include "ruletools/rule_display.h"
#include "tests/support/conway.h"
#include "table_model.h"

namespace {

using table_model::centre;
using table_model::display_order;
using table_model::pixel;

TEST(DisplayOrder, ByLiveNeighboursThenGeneNumber) {
  const auto order = display_order();
  for (int p = 0; p < 256; ++p) EXPECT_EQ(rule_gene_at_position(static_cast<int16_t>(p)), order[p]) << p;
  // The first gene of each neighbour-count group.
  const std::pair<int, int> starts[] = {{0, 0}, {1, 1}, {9, 3}, {37, 7}, {93, 15}, {163, 31}, {219, 63}, {247, 127}, {255, 255}};
  // A group with n live neighbours holds C(8, n) genes: 1, 8, 28 and so on, so group 2 starts at 1
  // + 8 = 9. Its first gene is the smallest with n bits set, 2^n - 1, which is 3 here.
  for (const auto& [p, gene] : starts) EXPECT_EQ(rule_gene_at_position(static_cast<int16_t>(p)), gene) << p;
  for (int16_t outside : {-1, 256, -32768, 32767}) EXPECT_EQ(rule_gene_at_position(outside), -1) << outside;
}

TEST(DisplayOrder, NextGeneWithCount) {
  struct Case {
    int16_t count, start, gene;
  };
  // The start itself is searched too: 255 from 255 is found. From 161 the next gene with two bits
  // is 192 (128 + 64); from 193 there is none, hence -1. A negative start searches from gene 0,
  // while a start past 255 or a count outside 0 to 8 finds nothing.
  const Case cases[] = {
      {0, 0, 0},   {0, 1, -1},  {2, 0, 3},    {2, 4, 5},     {2, 161, 192}, {2, 193, -1}, {8, 0, 255},
      {8, 255, 255}, {1, 129, -1}, {3, 256, -1}, {9, 0, -1}, {-1, 0, -1},   {2, -40, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rule_next_gene_with_count(c.count, c.start), c.gene) << c.count << " from " << c.start;
}

TEST(Layout, BlockCentres) {
  // Thirty blocks make a row, 10 pixels apart both ways, with 10 pixels more after columns 9 and
  // 19. Position 255 is row 8, column 15: x = 4 + 150 + 10 = 164 and y = 20 + 80 = 100.
  const std::pair<int16_t, BlockCentre> cases[] = {
      {0, {4, 20}},   {9, {94, 20}},   {10, {114, 20}}, {20, {224, 20}},
      {29, {314, 20}}, {30, {4, 30}},  {255, {164, 100}}, {240, {4, 100}},
  };
  for (const auto& [p, want] : cases) {
    const BlockCentre got = rule_block_centre(p);
    EXPECT_EQ(got.x, want.x) << p;
    EXPECT_EQ(got.y, want.y) << p;
  }
}

class Display : public ::testing::Test {
protected:
  void SetUp() override {
    platform_reset();
    chromosome_fill_off(0);
    chromosome_clear_used_genes(0);
  }
  void TearDown() override {
    chromosome_fill_off(0);
    chromosome_clear_used_genes(0);
  }
  static std::string frame_picture() {
    return {reinterpret_cast<const char*>(frame_bytes()), static_cast<size_t>(FRAME_PICTURE_BYTES)};
  }
  template <typename ColourOf> static std::string expected(ColourOf colour_of, uint8_t background = 0) {
    const auto want = table_model::picture(colour_of, background);
    return {reinterpret_cast<const char*>(want.data()), want.size()};
  }
};

TEST_F(Display, AllOffIs256BlueBlocks) {
  rule_display(0, RULE_DISPLAY_ALL);
  EXPECT_EQ(console_mode(), VIDEO_MODE_GRAPHICS);
  EXPECT_EQ(frame_picture(), expected([](int) { return uint8_t{1}; }));
}

TEST_F(Display, ConwayGreenAndRedRanges) {
  rule_preset_conway(0);
  rule_display(0, RULE_DISPLAY_ALL);
  for (int p = 0; p < 256; ++p) {
    // The 28 genes with two live neighbours keep the cell (green, 2), the 56 with three turn it on
    // (red, 4), and the rest turn it off (blue, 1).
    const uint8_t want = p >= 9 && p <= 36 ? 2 : p >= 37 && p <= 92 ? 4 : 1;
    EXPECT_EQ(table_model::block_colour(p), want) << p;
  }
  EXPECT_EQ(frame_picture(), expected(conway_colour));
  EXPECT_TRUE(table_model::block_is(9, 3, 2)); // west and south-west white only
}

TEST_F(Display, HighLifeFlipsAreCyan) {
  rule_preset_highlife(0);
  rule_display(0, RULE_DISPLAY_ALL);
  EXPECT_EQ(frame_picture(), expected([](int gene) {
              return std::popcount(static_cast<unsigned>(gene)) == 6 ? uint8_t{3} : conway_colour(gene);
            }));
  for (int p = 219; p <= 246; ++p) EXPECT_EQ(table_model::block_colour(p), 3) << p;
}

TEST_F(Display, UsedGenesWithNoFlagSetShowOnlyGlyphs) {
  rule_preset_conway(0);
  rule_display(0, RULE_DISPLAY_USED);
  EXPECT_EQ(frame_picture(), expected([](int) { return uint8_t{0}; }));
  // Position 0 shows nothing at all; position 255 a white ring round a black
  // centre.
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) EXPECT_EQ(pixel(4 + dx, 20 + dy), 0) << dx << "," << dy;
  const table_model::Point ring = centre(255);
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      // One dot for each of the eight neighbours, two pixels apart; (dx || dy) leaves out the
      // centre.
      const bool on_ring = (dx == -2 || dx == 0 || dx == 2) && (dy == -2 || dy == 0 || dy == 2) && (dx || dy);
      EXPECT_EQ(pixel(ring.x + dx, ring.y + dy), on_ring ? 31 : 0) << dx << "," << dy;
    }
}

TEST_F(Display, UsedGenesColourOnlyFlaggedGenes) {
  rule_preset_highlife(0);
  // These cover all four HighLife colours: 0 and 255 are blue, 3 green, 7 red and 63 cyan.
  const int flagged[] = {0, 3, 7, 63, 255};
  for (int gene : flagged) chromosome_mark_gene_used(0, gene);
  rule_display(0, RULE_DISPLAY_USED);
  EXPECT_EQ(frame_picture(), expected([&](int gene) {
              for (int f : flagged)
                if (f == gene) return std::popcount(static_cast<unsigned>(gene)) == 6 ? uint8_t{3} : conway_colour(gene);
              return uint8_t{0};
            }));
}

// A rule file can hold any byte: such a gene gets a colour of its own,
// distinct from the four behaviours, the glyph white and black.
TEST_F(Display, OddCodesShareTheirOwnColour) {
  const int16_t odd[] = {0, 5, -56, 200, -32768};
  for (int gene = 0; gene < 256; ++gene) chromosome_set_gene_behaviour(0, gene, odd[gene % 5]);
  chromosome_mark_gene_used(0, 10);
  const auto colour = [](int) { return uint8_t{5}; };
  rule_display(0, RULE_DISPLAY_ALL);
  EXPECT_EQ(frame_picture(), expected(colour));
  for (uint8_t taken : {0, 1, 2, 3, 4, 15, 31}) EXPECT_NE(rule_block_colour(-56), taken);
  rule_display(0, RULE_DISPLAY_USED);
  EXPECT_EQ(table_model::block_colour(13), 5); // gene 10: 3, 5, 6, 9, 10 from position 9
  EXPECT_EQ(table_model::block_colour(14), 0);
}

// Drawn in graphics mode with the text window cut down to the last line, the
// clear blanks only that line, so any byte the table wrongly writes outside
// its blocks shows against the marker.
TEST_F(Display, TouchesNothingBesideItsBlocks) {
  constexpr uint8_t MARKER = 0xEE;
  console_set_mode(VIDEO_MODE_GRAPHICS);
  for (int offset = 0; offset < FRAME_BYTES; ++offset) frame_store(static_cast<uint16_t>(offset), MARKER);
  console_window(1, 25, 40, 25);
  rule_preset_conway(0);
  rule_display(0, RULE_DISPLAY_ALL);

  std::string want = expected(conway_colour, MARKER);
  std::memset(want.data() + 192 * FRAME_WIDTH, 0, 8 * FRAME_WIDTH);
  EXPECT_EQ(frame_picture(), want);
  // Text lines 1 and 20, where the title and the prompt go.
  for (int y : {0, 7, 152, 159})
    for (int x = 0; x < FRAME_WIDTH; ++x) ASSERT_EQ(pixel(x, y), MARKER) << x << "," << y;
  // The table spans x 1..317 and y 17..103 and no more.
  EXPECT_EQ(pixel(1, 17), 1);
  // A block reaches 3 pixels from its centre, so position 29 at x 314 ends at 317. It is green
  // because its gene has two live neighbours.
  EXPECT_EQ(pixel(317, 17), 2);
  EXPECT_EQ(pixel(1, 103), 1);
  EXPECT_EQ(pixel(0, 17), MARKER);
  EXPECT_EQ(pixel(318, 17), MARKER);
  EXPECT_EQ(pixel(1, 16), MARKER);
  EXPECT_EQ(pixel(1, 104), MARKER);
}

} // namespace
