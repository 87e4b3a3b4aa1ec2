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

// A backend that asks, during each poll, whether the program drew since its
// previous poll.
class DrawQueryBackend : public ScriptedBackend {
public:
  std::vector<bool> drew;
  void poll(bool queue_empty) override {
    drew.push_back(keyboard_drew_since_last_poll());
    ScriptedBackend::poll(queue_empty);
  }
};

TEST(KeyboardDrawQuery, CountsFromThePreviousPollOfAnyKind) {
  platform_reset();
  DrawQueryBackend backend;
  platform_set_backend(&backend);
  keyboard_key_waiting(); // the first poll: nothing came before it
  keyboard_key_waiting();
  console_print("*");
  keyboard_key_waiting();
  keyboard_push({'k', 37});
  keyboard_key_waiting();
  console_print("*");
  keyboard_key_waiting(); // drawn, with a key waiting
  keyboard_read();
  keyboard_key_waiting(); // nothing since the previous poll, though it found a key
  platform_set_backend(nullptr);
  EXPECT_EQ(backend.drew, (std::vector<bool>{true, false, true, false, true, false}));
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
