/*
 * Encodes generated pictures with png_encode and has libpng, an independent reader, decode them
 * again. Each entry of CASES drives one run: pixels and palette are built from its fields,
 * encoded, checked for signature and IDAT count, then read back and compared byte for byte.
 */
#include "platform/display/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

namespace {

struct Case {
  const char* name;
  PngPixels kind;
  int width, height;
  int colours;           // of the palette, indexed only
  int random_rows;       // from the top, of bytes that do not compress; the rest a pattern
  uint32_t read_format;  // what libpng says the file holds
  int idat_chunks;
};

const Case CASES[] = {
    {"indexed_3x2", PngPixels::indexed, 3, 2, 4, 1, PNG_FORMAT_RGB_COLORMAP, 1},
    {"indexed_320x200", PngPixels::indexed, 320, 200, 256, 1, PNG_FORMAT_RGB_COLORMAP, 1},
    {"rgb_3x2", PngPixels::rgb, 3, 2, 0, 1, PNG_FORMAT_RGB, 1},
    {"rgb_320x200", PngPixels::rgb, 320, 200, 0, 1, PNG_FORMAT_RGB, 1},
    {"grey_5x3", PngPixels::grey, 5, 3, 0, 1, PNG_FORMAT_GRAY, 1},
    // more compressed bytes than one chunk holds
    {"rgb_640x560_random", PngPixels::rgb, 640, 560, 0, 560, PNG_FORMAT_RGB, 2},
};

// googletest finds this by overload and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class PngWriterTest : public ::testing::TestWithParam<Case> {};

int idat_chunks(const std::string& png) {
  int count = 0;
  // Chunks start after the 8-byte signature. Each has a 4-byte big-endian length, a 4-byte type,
  // the data and a 4-byte CRC, hence 12 + length: an IHDR of 13 bytes at 8 puts the next chunk at
  // 33.
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const auto* p = reinterpret_cast<const uint8_t*>(png.data() + at);
    const std::size_t length = std::size_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
    count += png.compare(at + 4, 4, "IDAT") == 0;
    at += 12 + length;
  }
  return count;
}

TEST_P(PngWriterTest, LibpngReadsBackThePixelsAndPalette) {
  const Case& c = GetParam();
  const int channels = c.kind == PngPixels::rgb ? 3 : 1;
  const std::size_t row = static_cast<std::size_t>(c.width) * channels;
  std::vector<uint8_t> pixels(row * c.height);
  uint32_t random = 12345;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // The fixed seed gives the same pixels on each run. The low bits of such a generator repeat
    // quickly, so the value is taken from bit 16 up.
    random = random * 1103515245 + 12345;
    const std::size_t x = i % row, y = i / row;
    const uint32_t value = y < std::size_t(c.random_rows) ? random >> 16 : (x / 7 + y) % 5 * 50;
    // Indexed pixels must stay below the palette size: a value of 150 with 4 colours becomes 2.
    // Zero colours skips the modulo.
    pixels[i] = static_cast<uint8_t>(c.colours ? value % c.colours : value);
  }
  std::vector<uint32_t> palette(c.colours);
  // Entry 1 is 0xFE0103 and entry 2 is 0xFD0206, so swapped channels show up.
  for (int i = 0; i < c.colours; ++i)
    palette[i] = 0xFF0000u - i * 0x00FEFDu; // each byte differs from the others

  const std::string png = png_encode({c.width, c.height, c.kind, pixels.data(), palette});
  ASSERT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  EXPECT_EQ(idat_chunks(png), c.idat_chunks);

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
  EXPECT_EQ(image.width, unsigned(c.width));
  EXPECT_EQ(image.height, unsigned(c.height));
  // Fatal on a mismatch, because the buffer size below is computed from this format.
  ASSERT_EQ(image.format, c.read_format);
  if (c.kind == PngPixels::indexed) {
    EXPECT_EQ(image.colormap_entries, unsigned(c.colours));
  }
  std::vector<uint8_t> read(PNG_IMAGE_SIZE(image));
  std::vector<uint8_t> colour_map(3 * 256);
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, colour_map.data())) << image.message;
  EXPECT_EQ(read, pixels);
  for (int i = 0; i < c.colours; ++i) {
    const uint32_t colour = uint32_t(colour_map[3 * i]) << 16 | colour_map[3 * i + 1] << 8 | colour_map[3 * i + 2];
    EXPECT_EQ(colour, palette[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngWriterTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
