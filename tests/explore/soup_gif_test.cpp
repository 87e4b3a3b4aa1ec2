// The GIF of a rule's first soup, read back with giflib.
#include <gtest/gtest.h>

#include <algorithm>

#include "explore/soup_gif.h"
#include "explore/seeds.h"
#include "platform/display/palette.h"
#include "platform/frame.h"
#include "screen/view.h"
#include "tests/explore/rules.h"
#include "tests/support/gif_read.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(SoupGif, ShowsTheFirstSoupFromItsStartToItsLastGeneration) {
  TempDir dir;
  const TrialSettings settings{2, 0.5, 700};
  RuleTrial trial(settings);
  const uint64_t seed = seed_of_rule(3, 4);
  // The run comes first, since the generation count and end state read below belong to its first
  // soup. The same rule, settings and seed then go to soup_gif_write, so its pictures can be held
  // against this trial.
  const TrialResult result = trial.run(conway_genes(), seed);
  const int generations = trial.first_soup_generations();
  std::string problem;
  ASSERT_TRUE(soup_gif_write(dir.path() / "R7.gif", conway_genes(), settings, seed, generations, "R7", problem))
      << problem;
  EXPECT_EQ(dir.names_in(""), std::vector<std::string>{"R7.gif"}); // no temporary left

  const GifRead gif = gif_read(dir.file("R7.gif"));
  ASSERT_TRUE(gif.ok);
  EXPECT_EQ(gif.width, FRAME_WIDTH);
  EXPECT_EQ(gif.palette, std::vector<uint32_t>(vga_default_palette(), vga_default_palette() + 256));
  ASSERT_GT(gif.frames.size(), 100u);
  // The limit is one above SOUP_GIF_FRAMES, so a long run has to skip generations to fit.
  EXPECT_LE(gif.frames.size(), static_cast<std::size_t>(SOUP_GIF_FRAMES + 1));
  EXPECT_EQ(gif.frames[0].delay_cs, SOUP_GIF_DELAY_CS);

  // The first picture is the soup, the last the generation the trial ended on.
  const auto live = [](const std::vector<uint8_t>& picture) {
    int cells = 0;
    // Only the first GRID_COLS pixels of each picture row are grid; the columns beside it carry
    // the label and are left out of the count.
    for (int row = 0; row < GRID_ROWS; ++row)
      cells += static_cast<int>(std::count(picture.begin() + row * FRAME_WIDTH,
                                           picture.begin() + row * FRAME_WIDTH + GRID_COLS, COLOUR_DRAWN_LIVE));
    return cells;
  };
  EXPECT_EQ(live(gif.frames.front().picture), result.curve.front());
  const std::vector<uint8_t>& last = gif.frames.back().picture;
  EXPECT_EQ(live(last), result.curve.back());
  // Checks one direction, that each live cell is drawn live. The count above covers the other, as
  // stray live pixels would raise it.
  for (int row = 0; row < GRID_ROWS; ++row)
    for (int col = 0; col < GRID_COLS; ++col)
      if (trial.first_soup_end().alive(row, col)) {
        ASSERT_EQ(last[row * FRAME_WIDTH + col], COLOUR_DRAWN_LIVE) << row << "," << col;
      }
  // Cells that lived and died stay blue; the label is beside the grid.
  EXPECT_GT(std::count(last.begin(), last.end(), COLOUR_HAS_LIVED), 0);
  EXPECT_GT(std::count(last.begin(), last.end(), SOUP_GIF_LABEL_COLOUR), 0);
}

TEST(SoupGif, TheLabelFitsBesideTheGridWholeOnLinesOfEight) {
  // "R0000077" fills the 65 columns beside the grid; a longer one goes on.
  TempDir dir;
  // Counts label pixels to the right of the grid in the given rows. Rows 0 to 13 hold the first
  // line of the label and the next line starts at row 14. Every call writes the same L.gif again,
  // so the picture has to be read before the next call.
  const auto label_pixels = [&](const std::string& label, int first_row, int last_row) {
    std::string problem;
    EXPECT_TRUE(soup_gif_write(dir.path() / "L.gif", every_gene(BEHAVIOUR_OFF), TrialSettings{}, 1, 1, label,
                               problem))
        << problem;
    const std::vector<uint8_t> picture = gif_read(dir.file("L.gif")).frames.at(0).picture;
    int pixels = 0;
    for (int row = first_row; row <= last_row; ++row)
      for (int col = GRID_COLS; col < FRAME_WIDTH; ++col)
        pixels += picture[row * FRAME_WIDTH + col] == SOUP_GIF_LABEL_COLOUR;
    return pixels;
  };
  // The two labels differ only in their last character, so a larger count means the eighth one was
  // not cut off at the frame's edge.
  const int eight = label_pixels("R0000077", 0, 13), seven = label_pixels("R000007", 0, 13);
  EXPECT_GT(eight, seven); // the last 7 is drawn
  // Exactly eight characters must not spill onto a second line.
  EXPECT_EQ(label_pixels("R0000077", 14, 40), 0);
  EXPECT_GT(label_pixels("R12345678", 14, 40), 0); // its ninth character on the next line
}

TEST(SoupGif, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
  TempDir dir;
  std::string problem;
  // The directory "missing" is never created, so the file cannot be opened there. The problem must
  // name the file, and neither a temporary nor the directory itself may appear.
  EXPECT_FALSE(soup_gif_write(dir.path() / "missing" / "R1.gif", conway_genes(), TrialSettings{}, 1, 10, "R1",
                              problem));
  EXPECT_NE(problem.find("R1.gif"), std::string::npos);
  EXPECT_TRUE(dir.names_in("").empty());
}

} // namespace
