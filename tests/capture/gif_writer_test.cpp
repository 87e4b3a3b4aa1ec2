// The GIF writer: the changed rectangle, and recordings read back with
// giflib's own reader.
#include "capture/gif_writer.h"

#include "platform/display/palette.h"
#include "platform/front/file_seal.h"
#include "platform/frame.h"
#include "tests/support/gif_read.h"
#include "tests/support/temp_dir.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <vector>

namespace {

using Picture = std::vector<uint8_t>;

Picture blank(uint8_t colour = 0) { return Picture(FRAME_PICTURE_BYTES, colour); }

// The picture comes in by value, so calls can nest and the caller's own copy stays as it was.
// Pixels lie row by row: with rows of 320, (10, 20) is byte 20 * 320 + 10 = 6410.
Picture with(Picture picture, int x, int y, uint8_t colour) {
  picture[y * FRAME_WIDTH + x] = colour;
  return picture;
}

struct RectCase {
  const char* name;
  Picture after;
  GifRect expected;
};

TEST(GifChangedRect, IsTheSmallestRectangleHoldingEveryChange) {
  const Picture before = blank();
  // Expected values are left, top, width and height, with both edges counted: columns 4 to 300
  // give 297, rows 5 to 150 give 146. Equal pictures give all zeros.
  const RectCase cases[] = {
      {"no change", blank(), {0, 0, 0, 0}},
      {"one pixel", with(blank(), 10, 20, 7), {10, 20, 1, 1}},
      {"top-left corner", with(blank(), 0, 0, 1), {0, 0, 1, 1}},
      {"bottom-right corner", with(blank(), 319, 199, 1), {319, 199, 1, 1}},
      {"two pixels span the box", with(with(blank(), 300, 5, 1), 4, 150, 2), {4, 5, 297, 146}},
      {"a whole row", [] {
         Picture p = blank();
         for (int x = 0; x < FRAME_WIDTH; ++x) p[100 * FRAME_WIDTH + x] = 3;
         return p;
       }(), {0, 100, 320, 1}},
      {"everything", blank(9), {0, 0, 320, 200}},
  };
  for (const RectCase& c : cases)
    EXPECT_EQ(gif_changed_rect(before.data(), c.after.data(), FRAME_WIDTH, FRAME_HEIGHT), c.expected)
        << c.name;
}

class GifWriterTest : public testing::Test {
protected:
  // Must stay declared before path_, whose initialiser calls it.
  TempDir dir_;
  std::string path_ = dir_.file("rec.gif");

  bool open(GifWriter& writer, std::string& why) {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    return writer.open({fd, path_, path_, {}}, vga_default_palette(), why);
  }
};

TEST_F(GifWriterTest, ReadsBackAsExactlyThePicturesRecorded) {
  // Every colour index appears, so the palette must hold all 256 exactly.
  Picture first = blank();
  for (int i = 0; i < FRAME_PICTURE_BYTES; ++i)
    first[i] = static_cast<uint8_t>(i * 7 + i / FRAME_WIDTH);
  const Picture second = with(with(first, 17, 3, 255), 40, 180, 0);
  const Picture third = second; // unchanged: still a frame of its own
  const Picture fourth = blank(31);
  const std::vector<Picture> pictures = {first, second, third, fourth};
  const int delays[] = {4, 1, 250, 65535};

  GifWriter writer;
  std::string why;
  ASSERT_TRUE(open(writer, why)) << why;
  for (size_t i = 0; i < pictures.size(); ++i)
    ASSERT_TRUE(writer.add(pictures[i].data(), delays[i], why)) << why;
  ASSERT_TRUE(writer.close(why)) << why;

  const GifRead read = gif_read(path_);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.loops, 0); // viewers play it for ever
  EXPECT_EQ(read.width, FRAME_WIDTH);
  EXPECT_EQ(read.height, FRAME_HEIGHT);
  ASSERT_EQ(read.palette.size(), 256u);
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(read.palette[i], vga_default_palette()[i]) << "colour " << i;
  ASSERT_EQ(read.frames.size(), pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(read.frames[i].picture, pictures[i]) << "frame " << i;
    EXPECT_EQ(read.frames[i].delay_cs, delays[i]) << "frame " << i;
  }
  // Only what changed is stored after the first frame.
  EXPECT_EQ(read.frames[0].width * read.frames[0].height, FRAME_PICTURE_BYTES);
  EXPECT_EQ(read.frames[1].left, 17);
  EXPECT_EQ(read.frames[1].top, 3);
  EXPECT_EQ(read.frames[1].width, 40 - 17 + 1);
  EXPECT_EQ(read.frames[1].height, 180 - 3 + 1);
  EXPECT_EQ(read.frames[2].width * read.frames[2].height, 1);
}

// As a signal that ends the process leaves it: the frames added so far,
// whatever came after them, and the trailer; no file without a frame.
TEST_F(GifWriterTest, ASealedRecordingReadsBackAsTheFramesAddedSoFar) {
  for (int frames = 0; frames <= 2; ++frames) {
    SCOPED_TRACE(frames);
    GifWriter writer;
    std::string why;
    ASSERT_TRUE(open(writer, why)) << why;
    const Picture pictures[] = {blank(3), with(blank(3), 100, 50, 9)};
    for (int i = 0; i < frames; ++i)
      ASSERT_TRUE(writer.add(pictures[i].data(), 7, why)) << why;
    // Half a frame's worth of bytes that a signal cut short.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND);
    ASSERT_EQ(write(fd, "\x21\xf9\x04\x00\x07", 5), 5);
    ::close(fd);
    file_seal_all();
    if (frames == 0) {
      EXPECT_NE(access(path_.c_str(), F_OK), 0);
      continue;
    }
    const GifRead read = gif_read(path_);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.frames.size(), size_t(frames));
    for (int i = 0; i < frames; ++i)
      EXPECT_EQ(read.frames[i].picture, pictures[i]) << "frame " << i;
  }
}

TEST_F(GifWriterTest, AWriteThatFailsSaysSoAndCloses) {
  if (access("/dev/full", W_OK) != 0)
    GTEST_SKIP() << "no /dev/full";
  GifWriter writer;
  std::string why;
  const int fd = ::open("/dev/full", O_WRONLY);
  // giflib buffers, so the failure shows at the latest when the file ends.
  bool ok = writer.open({fd, "/dev/full", {}, {}}, vga_default_palette(), why);
  const Picture picture = blank(5);
  for (int i = 0; ok && i < 50; ++i)
    ok = writer.add(picture.data(), 4, why);
  if (ok)
    ok = writer.close(why);
  EXPECT_FALSE(ok);
  EXPECT_NE(why.find("/dev/full"), std::string::npos) << why;
  EXPECT_FALSE(writer.is_open());
}

// A write past the file size limit (as on a full disk) cuts the file back
// to its last whole frame and ends it, so that it reads back; the reason
// says so.
TEST_F(GifWriterTest, AWriteThatFailsLeavesTheFileCutBackToItsLastWholeFrame) {
  const Watchdog watchdog(30);
  struct Limit {
    rlimit saved{};
    void (*saved_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    explicit Limit(rlim_t bytes) {
      getrlimit(RLIMIT_FSIZE, &saved);
      const rlimit lowered{bytes, saved.rlim_max};
      setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~Limit() {
      setrlimit(RLIMIT_FSIZE, &saved);
      signal(SIGXFSZ, saved_handler);
    }
  };
  GifWriter writer;
  std::string why;
  int frames = 0;
  {
    const Limit limit(8 * 1024);
    ASSERT_TRUE(open(writer, why)) << why;
    // Every frame changes many pixels, so the limit is soon reached.
    for (bool ok = true; ok && frames < 1000; frames += ok) {
      Picture picture = blank();
      for (int i = frames; i < FRAME_PICTURE_BYTES; i += 97)
        picture[i] = static_cast<uint8_t>(i * 31 + frames * 17);
      ok = writer.add(picture.data(), 4, why);
    }
  }
  ASSERT_LT(frames, 1000);
  ASSERT_GT(frames, 0);
  EXPECT_NE(why.find("File too large (cut back to its last whole frame)"), std::string::npos) << why;
  EXPECT_FALSE(writer.is_open());
  const GifRead read = gif_read(path_);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.frames.size(), static_cast<size_t>(frames));
}

} // namespace
