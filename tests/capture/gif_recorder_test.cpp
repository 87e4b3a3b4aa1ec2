// The live recording: each picture kept for the time it was shown, the
// time on text screens left out, and new files only under free names.
#include "capture/gif_recorder.h"

#include "platform/display/palette.h"
#include "platform/front/file_seal.h"
#include "platform/frame.h"
#include "tests/support/gif_read.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using Picture = std::vector<uint8_t>;

Picture filled(uint8_t colour) { return Picture(FRAME_PICTURE_BYTES, colour); }

class GifRecorderTest : public testing::Test {
protected:
  TempDir dir_;
  InDirectory in_{dir_.path()};
  GifRecorder recorder_;
  std::string name_, why_;
};

TEST_F(GifRecorderTest, EachPictureLastsTheTimeItWasShownLeavingOutTextScreens) {
  const Picture a = filled(1), b = filled(2), c = filled(3), d = filled(4), e = filled(5);
  ASSERT_TRUE(recorder_.start(vga_default_palette(), 1000, name_, why_)) << why_;
  EXPECT_TRUE(recorder_.recording());
  ASSERT_TRUE(recorder_.picture(a.data(), 1000, why_));
  ASSERT_TRUE(recorder_.picture(b.data(), 1100, why_));  // a: 10 cs
  recorder_.pause(1500);                                 // b: 40 cs, then a text screen
  ASSERT_TRUE(recorder_.picture(c.data(), 9000, why_));  // back 75 s later
  ASSERT_TRUE(recorder_.picture(d.data(), 9005, why_));  // replaces c, shown 0.05 cs
  ASSERT_TRUE(recorder_.picture(d.data(), 9050, why_));  // the same picture again
  ASSERT_TRUE(recorder_.picture(e.data(), 9100, why_));  // d: 10 cs
  ASSERT_TRUE(recorder_.stop(9300, why_)) << why_;       // e: 20 cs
  EXPECT_FALSE(recorder_.recording());

  const GifRead read = gif_read(name_);
  ASSERT_TRUE(read.ok) << name_;
  const std::vector<Picture> pictures = {a, b, d, e};
  const int delays[] = {10, 40, 10, 20};
  ASSERT_EQ(read.frames.size(), pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(read.frames[i].picture, pictures[i]) << "frame " << i;
    EXPECT_EQ(read.frames[i].delay_cs, delays[i]) << "frame " << i;
  }
}

// Two visits to the menus, each presenting its text screens more than once:
// every picture stays, each for its own time on the graphics screen.
TEST_F(GifRecorderTest, EveryPauseLeavesItsTimeOutAndKeepsEveryPicture) {
  const Picture a = filled(1), b = filled(2), c = filled(3);
  ASSERT_TRUE(recorder_.start(vga_default_palette(), 1000, name_, why_)) << why_;
  ASSERT_TRUE(recorder_.picture(a.data(), 1000, why_));
  recorder_.pause(1300);                                // a: 30 cs
  recorder_.pause(1400);
  ASSERT_TRUE(recorder_.picture(b.data(), 5000, why_));
  recorder_.pause(5200);                                // b: 20 cs
  recorder_.pause(8000);
  ASSERT_TRUE(recorder_.picture(c.data(), 9000, why_));
  ASSERT_TRUE(recorder_.stop(9500, why_)) << why_;      // c: 50 cs

  const GifRead read = gif_read(name_);
  ASSERT_TRUE(read.ok) << name_;
  const std::vector<Picture> pictures = {a, b, c};
  const int delays[] = {30, 20, 50};
  ASSERT_EQ(read.frames.size(), pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(read.frames[i].picture, pictures[i]) << "frame " << i;
    EXPECT_EQ(read.frames[i].delay_cs, delays[i]) << "frame " << i;
  }
}

TEST_F(GifRecorderTest, ARecordingOfTextScreensOnlyLeavesNoFile) {
  ASSERT_TRUE(recorder_.start(vga_default_palette(), 0, name_, why_)) << why_;
  recorder_.pause(100);
  EXPECT_FALSE(recorder_.stop(5000, why_));
  EXPECT_NE(why_.find("nothing recorded"), std::string::npos) << why_;
  EXPECT_FALSE(std::filesystem::exists(name_));
}

// A signal that ends the program seals the open recording. One ended
// before its first frame is written leaves no file, even where the
// recording before it, since closed, had reached a whole length.
TEST_F(GifRecorderTest, ARecordingEndedBeforeItsFirstFrameLeavesNoFile) {
  const Picture a = filled(1), b = filled(2);
  ASSERT_TRUE(recorder_.start(vga_default_palette(), 0, name_, why_)) << why_;
  const std::string first = name_;
  ASSERT_TRUE(recorder_.picture(a.data(), 0, why_));
  ASSERT_TRUE(recorder_.picture(b.data(), 500, why_));
  ASSERT_TRUE(recorder_.stop(1000, why_)) << why_;

  ASSERT_TRUE(recorder_.start(vga_default_palette(), 2000, name_, why_)) << why_;
  ASSERT_NE(name_, first);
  ASSERT_TRUE(recorder_.picture(a.data(), 2000, why_)); // shown, its time not yet known
  file_seal_all();
  EXPECT_FALSE(std::filesystem::exists(name_));
  EXPECT_EQ(gif_read(first).frames.size(), 2u);
}

TEST_F(GifRecorderTest, ANameAlreadyTakenIsSteppedOverNeverReplaced) {
  // Whatever number this process has reached, the next two are taken.
  ASSERT_TRUE(recorder_.start(vga_default_palette(), 0, name_, why_)) << why_;
  const std::string first = name_;
  const Picture picture = filled(7);
  ASSERT_TRUE(recorder_.picture(picture.data(), 0, why_));
  ASSERT_TRUE(recorder_.stop(100, why_)) << why_;
  const int number = std::stoi(first.substr(std::string("tessora-rec-").size()));
  char taken[32];
  std::snprintf(taken, sizeof taken, "tessora-rec-%04d.gif", number + 1);
  dir_.write(taken, "someone else's");
  ASSERT_TRUE(recorder_.start(vga_default_palette(), 0, name_, why_)) << why_;
  ASSERT_TRUE(recorder_.picture(picture.data(), 0, why_));
  ASSERT_TRUE(recorder_.stop(100, why_)) << why_;
  char expected[32];
  std::snprintf(expected, sizeof expected, "tessora-rec-%04d.gif", number + 2);
  EXPECT_EQ(name_, expected);
  EXPECT_EQ(dir_.read(taken), "someone else's");
  EXPECT_TRUE(gif_read(first).ok);
}

} // namespace
