#include <gtest/gtest.h>

#include "tests/platform/platform_test.h"

namespace {

using KeyboardTest = PlatformTest;

TEST_F(KeyboardTest, QueueIsFirstInFirstOutAndRefusesWhenFull) {
  int next_in = 0, next_out = 0;
  auto push = [&] { return keyboard_push({static_cast<uint8_t>('A' + next_in++ % 26), 1}); };
  // Fill, drain a part and refill so the ring wraps around its end.
  for (int round = 0; round < 3; ++round) {
    while (!keyboard_full())
      ASSERT_TRUE(push());
    EXPECT_EQ(keyboard_queued(), KEYBOARD_QUEUE_SIZE);
    EXPECT_FALSE(keyboard_push({'!', 1}));
    EXPECT_EQ(keyboard_queued(), KEYBOARD_QUEUE_SIZE);
    for (int i = 0; i < 20; ++i)
      ASSERT_EQ(keyboard_read().ch, 'A' + next_out++ % 26);
  }
  while (keyboard_queued() > 0)
    ASSERT_EQ(keyboard_read().ch, 'A' + next_out++ % 26);
  EXPECT_EQ(next_out, next_in);
}

TEST_F(KeyboardTest, WaitingLeavesTheKeyQueued) {
  keyboard_push({'q', 16});
  EXPECT_TRUE(keyboard_key_waiting());
  EXPECT_TRUE(keyboard_key_waiting());
  EXPECT_EQ(keyboard_read().ch, 'q');
}

TEST_F(KeyboardTest, PollIsIdleOnlyWhenNothingChangedSinceTheLastEmptyPoll) {
  using Poll = std::pair<bool, bool>; // queue_empty, idle
  EXPECT_FALSE(keyboard_key_waiting());
  EXPECT_FALSE(keyboard_key_waiting());
  console_print("*");
  EXPECT_FALSE(keyboard_key_waiting());
  keyboard_push({'k', 37});
  EXPECT_TRUE(keyboard_key_waiting());
  console_print("*");
  EXPECT_TRUE(keyboard_key_waiting());
  keyboard_read();
  EXPECT_FALSE(keyboard_key_waiting());
  EXPECT_FALSE(keyboard_key_waiting());
  std::vector<Poll> expected = {{true, false}, {true, true},  {true, false}, {false, true},
                                {false, false}, {true, false}, {true, true}};
  EXPECT_EQ(backend.polls, expected);
}

TEST_F(KeyboardTest, PollBringsTheBackendsKeys) {
  script(typed("z"));
  EXPECT_TRUE(keyboard_key_waiting());
  EXPECT_EQ(keyboard_read().ch, 'z');
}

TEST_F(KeyboardTest, BlockingReadWithoutAnyInputEndsTheProgram) {
  try {
    keyboard_read();
    FAIL() << "read returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 3);
  }
  platform_set_backend(nullptr);
  try {
    keyboard_read();
    FAIL() << "read returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 3);
  }
}

} // namespace
