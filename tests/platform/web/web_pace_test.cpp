// The page's pace: 60 generations a second to start with, one ladder step
// per key, bounded at both ends, and unlimited as a switch of its own.
#include "platform/web/web_pace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WebPace, StartsAtSixtyGenerationsASecond) {
  const WebPace pace;
  EXPECT_FALSE(pace.unlimited());
  EXPECT_EQ(pace.generations_per_second(), 60);
  EXPECT_DOUBLE_EQ(pace.generation_ms(), 1000.0 / 60);
  EXPECT_EQ(pace.describe(), "60 generations/s");
}

TEST(WebPace, StepsThroughTheLadderAndStopsAtItsEnds) {
  WebPace pace;
  const int down[] = {30, 20, 10, 5, 2, 1, 1};
  for (const int speed : down) {
    pace.slower();
    EXPECT_EQ(pace.generations_per_second(), speed);
  }
  const int up[] = {2, 5, 10, 20, 30, 60, 100, 200, 500, 1000, 2000, 5000, 10000, 10000};
  for (const int speed : up) {
    pace.faster();
    EXPECT_EQ(pace.generations_per_second(), speed);
  }
}

TEST(WebPace, UnlimitedTogglesAndASpeedKeyLeavesIt) {
  WebPace pace;
  pace.toggle_unlimited();
  EXPECT_TRUE(pace.unlimited());
  EXPECT_EQ(pace.describe(), "unlimited");
  pace.toggle_unlimited();
  EXPECT_FALSE(pace.unlimited());

  pace.toggle_unlimited();
  pace.faster(); // back to the speed the ladder was at, not a step above it
  EXPECT_FALSE(pace.unlimited());
  EXPECT_EQ(pace.generations_per_second(), 60);
  pace.toggle_unlimited();
  pace.slower();
  EXPECT_EQ(pace.generations_per_second(), 60);
}

} // namespace
