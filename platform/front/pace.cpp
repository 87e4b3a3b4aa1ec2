/*
 * Moves a chosen speed along the ladder and turns it into tick times. Unlimited is the value 0 as
 * a speed but the index after the last step on the ladder, and step_of and speed_at convert
 * between the two. pace_decide keeps no state: its caller must pass the returned last_tick back
 * in.
 */
#include "platform/front/pace.h"

#include <chrono>
#include <cstdio>

namespace {

// The ladder's index of a speed; PACE_LADDER_STEPS for unlimited.
int step_of(int speed) {
  for (int i = 0; i < PACE_LADDER_STEPS; ++i)
    if (PACE_LADDER[i] == speed)
      return i;
  return PACE_LADDER_STEPS;
}

int speed_at(int step) { return step == PACE_LADDER_STEPS ? PACE_UNLIMITED : PACE_LADDER[step]; }

} // namespace

int pace_nearest(uint64_t generations_per_second) {
  const auto distance = [generations_per_second](uint64_t step) {
    // The smaller value is subtracted from the larger because an unsigned difference would wrap
    // below zero.
    return generations_per_second > step ? generations_per_second - step
                                         : step - generations_per_second;
  };
  int best = PACE_LADDER[0];
  // The ladder ascends, so <= lets the later, faster step win a tie: 15 is 5 away from both 10 and
  // 20 and gives 20.
  for (const int step : PACE_LADDER)
    if (distance(static_cast<uint64_t>(step)) <= distance(static_cast<uint64_t>(best)))
      best = step;
  return best;
}

void pace_text(int speed, char (&text)[PACE_TEXT_SIZE]) {
  if (speed == PACE_UNLIMITED)
    std::snprintf(text, sizeof text, "unlimited");
  else
    std::snprintf(text, sizeof text, "%d generation%s/s", speed, speed == 1 ? "" : "s");
}

PaceChoice::PaceChoice(int speed)
    : speed_(speed == PACE_UNLIMITED ? PACE_UNLIMITED : pace_nearest(static_cast<uint64_t>(speed))), limited_(speed_ == PACE_UNLIMITED ? PACE_DEFAULT : speed_) {}

// From unlimited this lands on the top step, 10000, so the result is a limited speed and can be
// remembered without a test.
void PaceChoice::slower() {
  const int step = step_of(speed_);
  speed_ = speed_at(step > 0 ? step - 1 : 0);
  limited_ = speed_;
}

void PaceChoice::faster() {
  const int step = step_of(speed_);
  speed_ = speed_at(step < PACE_LADDER_STEPS ? step + 1 : step);
  if (speed_ != PACE_UNLIMITED)
    limited_ = speed_;
}

void PaceChoice::toggle_unlimited() { speed_ = speed_ == PACE_UNLIMITED ? limited_ : PACE_UNLIMITED; }

int64_t pace_now_us() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

PaceDecision pace_decide(int speed, int64_t last_tick, int64_t now_us, bool drew,
                         bool key_waiting) {
  if (key_waiting)
    return {PaceDecision::RETURN, 0, last_tick};
  if (!drew)
    return {PaceDecision::SLEEP_UNTIL_INPUT, 0, PACE_NO_TICK};
  if (speed == PACE_UNLIMITED)
    return {PaceDecision::RETURN, 0, PACE_NO_TICK};
  const int64_t interval = 1000000 / speed;
  // The first poll of a run (the first generation after Go, the start of
  // the run screen) returns at once, and the run's ticks count from it.
  if (last_tick == PACE_NO_TICK)
    return {PaceDecision::RETURN, 0, now_us};
  const int64_t tick = last_tick + interval;
  // At speed 60 the interval is 16666 us. With last_tick 1000000 the tick is 1016666: a poll at
  // 1010000 waits 6666 us. One at 1020000 returns and keeps 1016666, so the lateness does not add
  // up; one at 1200000 is over the lag limit and counts on from its own time.
  if (now_us < tick)
    return {PaceDecision::WAIT, tick - now_us, last_tick};
  return {PaceDecision::RETURN, 0, now_us - tick > PACE_MAX_LAG_US ? now_us : tick};
}
