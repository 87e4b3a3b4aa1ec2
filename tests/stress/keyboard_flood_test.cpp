// A million keystrokes pushed faster than the program reads them: the
// keyboard queue stays at its fixed size, refuses what does not fit, as the
// BIOS buffer does, and hands out every key it accepted, in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/front/backend.h"
#include "platform/keyboard.h"
#include "screen/keys.h"
#include "tests/stress/allocation_meter.h"

namespace {

constexpr uint32_t FLOOD = 1'000'000;

// At every poll the keyboard is offered three keystrokes while the program
// reads at most one, so the queue is soon full and stays so until the flood
// ends. Keys carry a running number in their character byte (1..250, no
// key code of its own that read_key would translate).
class FloodBackend : public Backend {
public:
  void poll(bool /*queue_empty*/) override {
    for (int i = 0; i < 3 && offered < FLOOD; ++i, ++offered) {
      const auto ch = static_cast<uint8_t>(1 + offered % 250);
      if (keyboard_push(Keystroke{ch, 0}))
        accepted.push_back(ch);
      else
        ++refused;
      if (keyboard_queued() > max_queued)
        max_queued = keyboard_queued();
    }
  }
  // The program only polls; a blocking read would mean a lost key.
  void wait_for_key() override { blocked = true; }
  void finish(int) override {}

  uint32_t offered = 0;
  uint32_t refused = 0;
  int max_queued = 0;
  bool blocked = false;
  std::vector<uint8_t> accepted;
};

FloodBackend* flood;
std::vector<uint8_t> read_keys;

// Reads one key per poll until the flood is over and the queue is empty.
void reader() {
  for (;;) {
    const uint8_t key = read_key();
    if (key != 0)
      read_keys.push_back(key);
    else if (flood->offered == FLOOD)
      return;
  }
}

TEST(KeyboardFlood, AMillionKeysKeepTheQueueBoundedAndLoseNothingQueued) {
  FloodBackend backend;
  backend.accepted.reserve(FLOOD);
  read_keys.clear();
  read_keys.reserve(FLOOD);
  flood = &backend;
  Allocations during;
  {
    AllocationMeter meter;
    EXPECT_EQ(platform_run(backend, reader), 0);
    during = meter.taken();
  }

  EXPECT_EQ(backend.offered, FLOOD);
  EXPECT_EQ(backend.max_queued, KEYBOARD_QUEUE_SIZE);
  EXPECT_GT(backend.refused, FLOOD / 2); // the queue really was full, most of the time
  EXPECT_EQ(backend.accepted.size() + backend.refused, FLOOD);
  EXPECT_FALSE(backend.blocked);
  // Every accepted key came out, in the order it went in.
  EXPECT_EQ(read_keys.size(), backend.accepted.size());
  EXPECT_TRUE(read_keys == backend.accepted);
  // The queue itself never grew: nothing was allocated beyond what the two
  // vectors reserved beforehand.
  EXPECT_EQ(during.count, 0u);
}

} // namespace
