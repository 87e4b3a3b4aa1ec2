// The plot is a PNG of the size asked for (its look is checked by eye).
#include "capture/population_plot.h"

#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

namespace {

class PopulationPlotTest : public EngineTest {
protected:
  std::unique_ptr<PopulationHistory> history_ = std::make_unique<PopulationHistory>();
};

// The history needs a seeded generation stepped once before start, which takes that generation as
// row 0; each later generation_step is then paired with one history step.
TEST_F(PopulationPlotTest, IsAValidPngOfTheSizeAskedFor) {
  set_life(chromosome);
  seed({{99, 128}, {99, 129}, {100, 127}, {100, 128}, {101, 128}});
  generation_step(chromosome);
  history_->start(0);
  for (int g = 0; g < 200; ++g) {
    generation_step(chromosome);
    history_->step();
  }
  std::string png, why;
  ASSERT_TRUE(population_plot(*history_, 640, 360, png, why)) << why;

  png_image image;
  // libpng's simplified reader needs the struct zeroed and its version set before the header is
  // read, or it refuses the image.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 360u);
  // Set after the header is read, the format decides what libpng converts to and what
  // PNG_IMAGE_SIZE yields: 640 x 360 x 3 = 691200 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
  // Something is drawn: not every pixel is the background's.
  EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [&](uint8_t v) { return v != pixels[0]; }));
}

TEST_F(PopulationPlotTest, AnEmptyHistoryIsRefusedWithAReason) {
  std::string png, why;
  EXPECT_FALSE(population_plot(*history_, 640, 360, png, why));
  EXPECT_FALSE(why.empty());
}

} // namespace
