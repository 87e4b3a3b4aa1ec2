// The pace of a running automaton in the interactive front ends.
//
// The program computes generations without pause and tests the keyboard
// once between them; on the PC its speed was the machine's. Here the front
// end gives a pace back: while the program is computing (it drew or printed
// since its previous poll), a poll that finds no key returns no sooner than
// the next tick of the chosen speed, and a key that arrives meanwhile ends
// the wait at once. The first computing poll after the program waited
// returns at once (the first generation after Go is not delayed), and the
// run's ticks count from it. While the program only waits for a key, the
// front end sleeps until input, as it always did. The headless runner is
// never paced.
//
// Everything here is pure apart from pace_now_us() and the Pacer that reads
// it: the speed ladder, the chosen speed with the F5/F6/F7 steps, and the
// decision of how long a poll waits, given the time.
#pragma once

#include <cstdint>

// The speeds one can choose, in generations a second, slowest first; one
// step above the last is "unlimited" (the program's own speed).
constexpr int PACE_LADDER[] = {1, 2, 5, 10, 20, 30, 60, 120, 250, 500, 1000, 2000, 5000, 10000};
constexpr int PACE_LADDER_STEPS = sizeof PACE_LADDER / sizeof PACE_LADDER[0];
constexpr int PACE_UNLIMITED = 0; // as a speed: no pace at all
constexpr int PACE_DEFAULT = 60;  // one generation for each picture shown

// The step of the ladder nearest to a speed of at least 1 (a tie goes to the
// faster step; anything above the top step is the top step).
int pace_nearest(uint64_t generations_per_second);

// The speed as a front end shows it: "60 generations/s", "1 generation/s",
// "unlimited". Fits in PACE_TEXT_SIZE bytes with its terminating zero.
constexpr int PACE_TEXT_SIZE = 24;
void pace_text(int speed, char (&text)[PACE_TEXT_SIZE]);

// The chosen speed and the keys that change it.
class PaceChoice {
public:
  // speed: PACE_UNLIMITED, or rounded to the nearest step of the ladder.
  explicit PaceChoice(int speed = PACE_DEFAULT);

  int speed() const { return speed_; }
  void slower();           // F5: one step down the ladder (stays at the bottom)
  void faster();           // F6: one step up, the last one to unlimited
  void toggle_unlimited(); // F7: unlimited, or back to the last speed chosen

private:
  int speed_;
  int limited_; // the last speed chosen other than unlimited
};

// The clock of the pace, in microseconds from an arbitrary start; steady.
int64_t pace_now_us();

// A tick of no run in progress: the next computing poll starts a new run.
constexpr int64_t PACE_NO_TICK = INT64_MIN;
// A program that fell further behind its pace than this (a slow generation,
// a stalled machine) forgets the ticks it missed instead of racing through
// them.
constexpr int64_t PACE_MAX_LAG_US = 100000;

struct PaceDecision {
  enum Kind {
    RETURN,            // the poll returns now
    WAIT,              // wait for input at most wait_us, then decide again
    SLEEP_UNTIL_INPUT, // the program is idle: sleep until input comes
  } kind;
  int64_t wait_us;   // for WAIT
  int64_t last_tick; // the tick to decide from next time
};

// What a poll does at time now_us. last_tick: the previous decision's
// (PACE_NO_TICK at first); drew: the program drew or printed since its
// previous poll; key_waiting: the keyboard queue holds a keystroke. A
// poll that waited decides again with the same drew, and so returns at the
// tick or when a key comes, whichever is first.
PaceDecision pace_decide(int speed, int64_t last_tick, int64_t now_us, bool drew,
                         bool key_waiting);

// A front end's pace: the speed chosen and the tick of the run in progress,
// decided on pace_now_us().
class Pacer {
public:
  explicit Pacer(int speed) : choice_(speed) {}

  PaceChoice& choice() { return choice_; }
  int speed() const { return choice_.speed(); }
  PaceDecision decide(bool drew, bool key_waiting) {
    // Unlimited needs no clock, and on some machines reading it costs a
    // system call, a fair part of a fast generation.
    const int64_t now = choice_.speed() == PACE_UNLIMITED ? 0 : pace_now_us();
    const PaceDecision d = pace_decide(choice_.speed(), last_tick_, now, drew, key_waiting);
    last_tick_ = d.last_tick;
    return d;
  }

private:
  PaceChoice choice_;
  int64_t last_tick_ = PACE_NO_TICK;
};
