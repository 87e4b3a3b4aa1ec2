#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/front/pace.h"
#include "tests/platform/platform_test.h"

namespace {

TEST(Pace, NearestStepOfTheLadder) {
  const struct {
    uint64_t asked;
    int step;
  } cases[] = {
      {0, 1},      {1, 1},         {2, 2},        {3, 2},          {4, 5},
      {15, 20},    {45, 60},       {59, 60},      {61, 60},        {90, 120},
      {1000, 1000}, {1500, 2000},  {7499, 5000},  {7500, 10000},   {10000, 10000},
      {10001, 10000}, {std::numeric_limits<uint64_t>::max(), 10000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pace_nearest(c.asked), c.step) << c.asked;
}

TEST(Pace, TextOfASpeed) {
  const struct {
    int speed;
    const char* text;
  } cases[] = {{1, "1 generation/s"}, {60, "60 generations/s"}, {10000, "10000 generations/s"},
               {PACE_UNLIMITED, "unlimited"}};
  for (const auto& c : cases) {
    char text[PACE_TEXT_SIZE];
    pace_text(c.speed, text);
    EXPECT_STREQ(text, c.text);
  }
}

// F5 slower, F6 faster, F7 unlimited and back, from a starting speed.
TEST(Pace, KeysStepTheChoiceAlongTheLadder) {
  const struct {
    int start;
    const char* keys;
    int speed;
  } cases[] = {
      {PACE_DEFAULT, "", 60},
      {60, "5", 30},
      {60, "6", 120},
      {1, "55", 1},                          // the bottom holds
      {5000, "66", PACE_UNLIMITED},          // the top step leads to unlimited
      {PACE_UNLIMITED, "6", PACE_UNLIMITED}, // and unlimited holds
      {PACE_UNLIMITED, "5", 10000},
      {60, "7", PACE_UNLIMITED},
      {60, "77", 60},
      {60, "5577", 20},                      // back to the last speed chosen
      {PACE_UNLIMITED, "7", PACE_DEFAULT},   // started unlimited: back to the default
      {2000, "6667", 10000},                 // stepping up to unlimited keeps the last step below it
      {60, "75", 10000},                     // F5 from unlimited steps down from the top
      {7, "", 5},                            // a speed off the ladder is rounded
  };
  for (const auto& c : cases) {
    PaceChoice choice(c.start);
    for (const char* key = c.keys; *key; ++key) {
      if (*key == '5') choice.slower();
      if (*key == '6') choice.faster();
      if (*key == '7') choice.toggle_unlimited();
    }
    EXPECT_EQ(choice.speed(), c.speed) << c.start << " then F" << c.keys;
  }
}

TEST(Pace, DecisionOfAPoll) {
  constexpr int64_t T = 5000000; // a tick a while ago
  using K = PaceDecision;
  const struct {
    const char* why;
    int speed;
    int64_t last_tick;
    int64_t now;
    bool drew;
    bool key;
    PaceDecision::Kind kind;
    int64_t wait;
    int64_t tick;
  } cases[] = {
      {"idle: sleeps until input and forgets the run", 60, T, T + 1, false, false,
       K::SLEEP_UNTIL_INPUT, 0, PACE_NO_TICK},
      {"idle and unlimited: the same", PACE_UNLIMITED, PACE_NO_TICK, T, false, false,
       K::SLEEP_UNTIL_INPUT, 0, PACE_NO_TICK},
      {"a key waiting returns at once, the tick kept", 1, T, T + 10, true, true, K::RETURN, 0, T},
      {"a key waiting while idle returns too", 1, PACE_NO_TICK, T, false, true, K::RETURN, 0,
       PACE_NO_TICK},
      {"unlimited never waits", PACE_UNLIMITED, T, T, true, false, K::RETURN, 0, PACE_NO_TICK},
      {"the first computing poll after an idle one returns at once and starts the ticks", 10,
       PACE_NO_TICK, T, true, false, K::RETURN, 0, T},
      {"before the tick: waits for the rest", 10, T, T + 30000, true, false, K::WAIT, 70000, T},
      {"at the tick: returns, the tick moves on", 10, T, T + 100000, true, false, K::RETURN, 0,
       T + 100000},
      {"a little late: the next tick is still counted from this one", 10, T, T + 100400, true,
       false, K::RETURN, 0, T + 100000},
      {"far behind: the missed ticks are forgotten", 1000, T, T + 1000 + PACE_MAX_LAG_US + 1, true,
       false, K::RETURN, 0, T + 1000 + PACE_MAX_LAG_US + 1},
      {"just within the lag: caught up tick by tick", 1000, T, T + 1000 + PACE_MAX_LAG_US, true,
       false, K::RETURN, 0, T + 1000},
      // A still life past generation 99,999: the counter shows ***** and is
      // printed again unchanged, so the program drew: it is paced, not asleep.
      {"still life whose counter shows *****", 60, T, T + 1000, true, false, K::WAIT, 15666, T},
      // Cells change only outside the zoomed view: the counters are still
      // printed each generation, so the run goes on at the pace.
      {"changes only outside the zoomed view", 60, T, T + 16666, true, false, K::RETURN, 0,
       T + 16666},
  };
  for (const auto& c : cases) {
    const PaceDecision d = pace_decide(c.speed, c.last_tick, c.now, c.drew, c.key);
    EXPECT_EQ(d.kind, c.kind) << c.why;
    EXPECT_EQ(d.wait_us, c.wait) << c.why;
    EXPECT_EQ(d.last_tick, c.tick) << c.why;
  }
}

// A backend that paces the real keyboard's polls on a fake clock, as the
// interactive backends do on the real one: a wait is slept in whole
// milliseconds (rounded up, as a timed wait for input is), and each
// generation costs the program some time of its own.
class PacedBackend : public ScriptedBackend {
public:
  int speed = PACE_DEFAULT;
  int64_t now = 1000000;
  int64_t generation_cost_us = 200;
  int64_t last_tick = PACE_NO_TICK;
  int sleeps_until_input = 0;

  void poll(bool queue_empty) override {
    now += generation_cost_us;
    for (;;) {
      const PaceDecision d =
          pace_decide(speed, last_tick, now, keyboard_drew_since_last_poll(), !queue_empty);
      last_tick = d.last_tick;
      if (d.kind == PaceDecision::RETURN)
        return;
      if (d.kind == PaceDecision::SLEEP_UNTIL_INPUT) {
        ++sleeps_until_input;
        return;
      }
      now += (d.wait_us + 999) / 1000 * 1000;
    }
  }
};

class PaceRunTest : public testing::Test {
protected:
  PacedBackend backend;
  void SetUp() override {
    platform_reset();
    platform_set_backend(&backend);
  }
  void TearDown() override { platform_set_backend(nullptr); }

  // A run whose every generation prints the same counter text at the same
  // place, as a still life past 99,999 does: the picture never changes.
  // Returns the generations computed in `seconds` of the fake clock.
  int64_t run_still_life(int speed, int seconds) {
    backend.speed = speed;
    const int64_t end = backend.now + seconds * int64_t{1000000};
    int64_t generations = 0;
    while (backend.now < end) {
      console_goto(35, 2);
      console_print("*****");
      keyboard_key_waiting();
      ++generations;
    }
    return generations;
  }
};

TEST_F(PaceRunTest, AStillLifeRunsAtEveryPaceOfTheLadderAndNeverSleeps) {
  for (const int speed : PACE_LADDER) {
    // 5,000 generations a second is all this program's own cost allows.
    const int64_t expected = std::min(speed, 5000) * int64_t{10};
    const int64_t reached = run_still_life(speed, 10);
    EXPECT_NEAR(static_cast<double>(reached), static_cast<double>(expected), expected * 0.01 + 1)
        << speed << " generations/s";
  }
  EXPECT_EQ(backend.sleeps_until_input, 0);
}

TEST_F(PaceRunTest, UnlimitedRunsAtTheProgramsOwnSpeed) {
  EXPECT_EQ(run_still_life(PACE_UNLIMITED, 1), 5000); // 200 us a generation
}

TEST_F(PaceRunTest, AProgramThatDrawsNothingSleepsUntilInput) {
  keyboard_key_waiting();
  keyboard_key_waiting();
  keyboard_key_waiting();
  EXPECT_EQ(backend.sleeps_until_input, 2); // the first poll counts as drawn
  EXPECT_EQ(backend.last_tick, PACE_NO_TICK);
}

} // namespace
