/*
 * Checks the files that dumps of the screen leave behind: the text as UTF-8, the frame as raw
 * bytes and as a PNG, and the rendered screen as a PNG. Each test starts from a reset platform,
 * draws something small, writes into a temporary directory and reads the files back, the pictures
 * through libpng. The later tests go through dumps_write and HeadlessBackend, which take a set of
 * paths, and check how a failed write is reported.
 */
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "platform/headless/dumps.h"
#include "platform/headless/headless_backend.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Picture {
  unsigned width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // Pixels lie row after row, three bytes each; the result reads as 0xRRGGBB. The point must lie
  // inside the picture, so the tests assert the size first.
  uint32_t at(unsigned x, unsigned y) const {
    const uint8_t* p = &rgb[3 * (y * width + x)];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

// Fails the test and returns an empty picture when the file cannot be opened as a PNG.
Picture read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << path << ": " << image.message;
    return picture;
  }
  // The format has to be chosen before PNG_IMAGE_SIZE, which works out the buffer's size from it.
  image.format = PNG_FORMAT_RGB;
  picture.width = image.width;
  picture.height = image.height;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr))
    ADD_FAILURE() << path << ": " << image.message;
  return picture;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

class DumpsTest : public ::testing::Test {
protected:
  void SetUp() override { platform_reset(); }
  TempDir dir;
};

TEST_F(DumpsTest, TextDumpIsTheWholeTextScreenInUtf8) {
  console_goto(1, 2);
  console_print("Hi \xc9\xcd\xbb \x01");
  ASSERT_TRUE(dump_text(dir.file("text.txt")));
  const std::string text = read_all(dir.file("text.txt"));
  ASSERT_EQ(text.back(), '\n');
  const std::vector<std::string> lines = lines_of(text);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], std::string(80, ' '));
  // Eight cells of text and 72 blanks make 80: each code page byte becomes one character, though
  // several bytes in UTF-8, and trailing blanks are kept.
  EXPECT_EQ(lines[1], "Hi ╔═╗ ☺" + std::string(72, ' '));
  EXPECT_EQ(lines[24], std::string(80, ' '));
}

TEST_F(DumpsTest, TextDumpInGraphicsModeIsTheShadow) {
  console_set_mode(VIDEO_MODE_GRAPHICS);
  console_goto(30, 25);
  console_print("Time:-");
  ASSERT_TRUE(dump_text(dir.file("text.txt")));
  const std::vector<std::string> lines = lines_of(read_all(dir.file("text.txt")));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], std::string(40, ' '));
  // Column 30 counted from 1 leaves 29 blanks before the text; with its 6 characters and 5 more
  // blanks the row has the 40 cells of graphics mode.
  EXPECT_EQ(lines[24], std::string(29, ' ') + "Time:-" + std::string(5, ' '));
}

TEST_F(DumpsTest, FrameDumpsHoldTheFrame) {
  console_set_mode(VIDEO_MODE_GRAPHICS);
  frame_store(0, 4);
  // The last visible pixel, at offset 63999; the raw dump goes on to the full 65536 bytes.
  frame_store(199 * 320 + 319, 40);
  frame_store(65535, 9); // unseen, but in the raw dump
  ASSERT_TRUE(dump_frame_raw(dir.file("frame.raw")));
  ASSERT_TRUE(dump_frame(dir.file("frame.png")));

  const std::string raw = read_all(dir.file("frame.raw"));
  ASSERT_EQ(raw.size(), 65536u);
  EXPECT_EQ(raw[0], 4);
  EXPECT_EQ(raw[63999], 40);
  EXPECT_EQ(raw[65535], 9);
  // Searching from 1 skips the pixel set at 0, so all bytes up to 63999 must be zero.
  EXPECT_EQ(raw.find_first_not_of('\0', 1), 63999u);

  const Picture png = read_png(dir.file("frame.png"));
  ASSERT_EQ(png.width, 320u);
  ASSERT_EQ(png.height, 200u);
  // The PNG holds palette colours, not indices: 4 is the dark red and 40 the bright red of the
  // default VGA palette.
  EXPECT_EQ(png.at(0, 0), 0xAA0000u);
  EXPECT_EQ(png.at(1, 0), 0u);
  EXPECT_EQ(png.at(319, 199), 0xFF0000u);
}

TEST_F(DumpsTest, ScreenDumpIsTheRenderedPicture) {
  console_text_colour(15);
  console_background(4);
  console_print("\xdb");
  ASSERT_TRUE(dump_screen(dir.file("screen.png")));
  const Picture png = read_png(dir.file("screen.png"));
  // 80 x 25 cells of 8 x 16 pixels, so 7,15 is the last pixel of the first cell and x = 8 begins
  // the cell with the cursor.
  ASSERT_EQ(png.width, 640u);
  ASSERT_EQ(png.height, 400u);
  EXPECT_EQ(png.at(0, 0), 0xFFFFFFu);  // the full block
  EXPECT_EQ(png.at(7, 15), 0xFFFFFFu);
  EXPECT_EQ(png.at(8, 15), 0xAAAAAAu); // the cursor's underline after it
  // Still black, as background 4 applies only to cells printed with it.
  EXPECT_EQ(png.at(8, 13), 0u);
}

TEST_F(DumpsTest, BackendWritesTheDumpsAskedForAtTheEnd) {
  DumpPaths paths;
  paths.text = dir.file("end.txt");
  paths.frame_raw = dir.file("end.raw");
  HeadlessBackend backend({}, paths);
  struct Entry {
    static void run() { console_print("bye"); }
  };
  EXPECT_EQ(platform_run(backend, Entry::run), 0);
  EXPECT_TRUE(backend.dumps_written());
  EXPECT_EQ(lines_of(read_all(paths.text)).at(0), "bye" + std::string(77, ' '));
  EXPECT_EQ(read_all(paths.frame_raw).size(), 65536u);
  EXPECT_FALSE(std::filesystem::exists(dir.file("frame.png")));
}

TEST_F(DumpsTest, UnwritableDumpIsReported) {
  DumpPaths paths;
  paths.text = dir.file("missing/dir/text.txt");
  paths.frame_raw = dir.file("frame.raw");
  EXPECT_FALSE(dumps_write(paths));
  // The others are still written.
  EXPECT_EQ(read_all(paths.frame_raw).size(), 65536u);

  HeadlessBackend backend({}, paths);
  // A failed dump does not change the program's status; only dumps_written() tells of it.
  EXPECT_EQ(platform_run(backend, [] {}), 0);
  EXPECT_FALSE(backend.dumps_written());
}

TEST_F(DumpsTest, UnwritablePngDumpsAreReportedInOneLineEach) {
  DumpPaths paths;
  paths.frame = dir.file("missing/frame.png");
  paths.screen = dir.file("missing/screen.png");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(dumps_write(paths));
  // The comparison is exact, so it also fixes the order, frame before screen, and rules out any
  // further message on stderr.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tessora-script: cannot write " + paths.frame + ": No such file or directory\n"
            "tessora-script: cannot write " + paths.screen + ": No such file or directory\n");
}

} // namespace
