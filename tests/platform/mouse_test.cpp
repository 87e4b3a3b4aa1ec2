/*
 * Pushes mouse events into the platform's queue and reads them back, checking order, the buttons
 * held, the picture's bounds and what a full queue does. The queue and the held buttons are shared
 * state, which the fixture resets before each test. Double clicks are counted apart from it, by a
 * MouseClicks object given its own times.
 */
#include <gtest/gtest.h>

#include "platform/front/backend.h"
#include "platform/mouse.h"
#include "tests/platform/platform_test.h"

namespace {

using MouseTest = PlatformTest;

MouseEvent at(MouseAction action, uint8_t button, int x, int y) {
  MouseEvent event;
  event.action = action;
  event.button = button;
  event.x = static_cast<int16_t>(x);
  event.y = static_cast<int16_t>(y);
  return event;
}

TEST_F(MouseTest, EventsComeInOrderStampedWithTheButtonsHeld) {
  ASSERT_TRUE(mouse_push(at(MouseAction::PRESS, MOUSE_LEFT, 1, 2)));
  ASSERT_TRUE(mouse_push(at(MouseAction::PRESS, MOUSE_RIGHT, 3, 4)));
  ASSERT_TRUE(mouse_push(at(MouseAction::MOVE, 0, 5, 6)));
  ASSERT_TRUE(mouse_push(at(MouseAction::RELEASE, MOUSE_LEFT, 7, 8)));
  // The stamp counts the event itself: a press includes its own button, a release no longer does.
  const uint8_t expected_held[] = {MOUSE_LEFT, MOUSE_LEFT | MOUSE_RIGHT, MOUSE_LEFT | MOUSE_RIGHT, MOUSE_RIGHT};
  for (int i = 0; i < 4; ++i) {
    const auto event = mouse_read();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->x, 1 + 2 * i);
    EXPECT_EQ(event->held, expected_held[i]) << i;
  }
  EXPECT_FALSE(mouse_read());
}

TEST_F(MouseTest, PointsOutsideThePictureAreRefused) {
  // Each point lies one step beyond a different edge.
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {MOUSE_WIDTH, 0}, {0, MOUSE_HEIGHT}})
    EXPECT_FALSE(mouse_push(at(MouseAction::PRESS, MOUSE_LEFT, x, y))) << x << "," << y;
  EXPECT_EQ(mouse_queued(), 0);
  // A refused press holds no button.
  EXPECT_EQ(mouse_held(), 0);
  for (const MouseAction action : {MouseAction::MOVE, MouseAction::WHEEL})
    EXPECT_FALSE(mouse_push(at(action, 0, MOUSE_WIDTH, 5)));
  EXPECT_TRUE(mouse_push(at(MouseAction::PRESS, MOUSE_LEFT, MOUSE_WIDTH - 1, MOUSE_HEIGHT - 1)));
  // A release outside still lets the button go, at the picture's edge.
  EXPECT_TRUE(mouse_push(at(MouseAction::RELEASE, MOUSE_LEFT, 900, -20)));
  EXPECT_EQ(mouse_held(), 0);
  mouse_read();
  const auto release = mouse_read();
  ASSERT_TRUE(release);
  EXPECT_EQ(release->x, MOUSE_WIDTH - 1);
  EXPECT_EQ(release->y, 0);
}

TEST_F(MouseTest, AFullQueueKeepsTheLatestPointOfADrag) {
  ASSERT_TRUE(mouse_push(at(MouseAction::PRESS, MOUSE_LEFT, 0, 0)));
  // Ends only because each move takes a slot of its own while there is room.
  while (mouse_queued() < MOUSE_QUEUE_SIZE)
    ASSERT_TRUE(mouse_push(at(MouseAction::MOVE, 0, mouse_queued(), 0)));
  // With the queue full, this move takes the place of the last one, so it succeeds and the count
  // stays the same. The release after it is refused, which leaves 500,300 as the last event read.
  EXPECT_TRUE(mouse_push(at(MouseAction::MOVE, 0, 500, 300)));
  EXPECT_FALSE(mouse_push(at(MouseAction::RELEASE, MOUSE_LEFT, 500, 300)));
  EXPECT_EQ(mouse_queued(), MOUSE_QUEUE_SIZE);
  MouseEvent last;
  while (const auto event = mouse_read())
    last = *event;
  EXPECT_EQ(last.x, 500);
  EXPECT_EQ(last.y, 300);
}

TEST_F(MouseTest, ThePlatformResetForgetsEventsAndButtons) {
  mouse_push(at(MouseAction::PRESS, MOUSE_MIDDLE, 9, 9));
  platform_reset();
  EXPECT_EQ(mouse_queued(), 0);
  EXPECT_EQ(mouse_held(), 0);
}

TEST(MouseClicks, ASecondPressSoonAndNearIsADoubleClick) {
  struct Press {
    uint8_t button;
    int x;
    int64_t ms;
    uint8_t clicks;
  };
  // The rows build on each other through one MouseClicks. The left press at 1200 comes only 200 ms
  // after the one at 1000 but counts as 1, because the right press between them broke the pair.
  // The last is 26 points away from the one before.
  const Press presses[] = {
      {MOUSE_LEFT, 100, 0, 1},    {MOUSE_LEFT, 104, 300, 2}, // near and soon
      {MOUSE_LEFT, 104, 400, 1},  // a third starts a new pair
      {MOUSE_LEFT, 104, 1000, 1}, // too late
      {MOUSE_RIGHT, 104, 1100, 1}, // another button
      {MOUSE_LEFT, 104, 1200, 1},  {MOUSE_LEFT, 130, 1300, 1}, // too far
  };
  MouseClicks clicks;
  for (const Press& p : presses)
    EXPECT_EQ(clicks.press(p.button, p.x, 50, p.ms), p.clicks) << p.ms;
}

} // namespace
