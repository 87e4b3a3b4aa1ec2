// The progress line on standard error, when it is a terminal: a bar, the
// rules done, rules a second and the time left. Shown at most four times a
// second; nothing at all when standard error is not a terminal.
#pragma once

#include <chrono>
#include <cstdint>

class Progress {
public:
  // `total` rules, of which `done` were finished before this run began.
  Progress(uint64_t total, uint64_t done);
  void show(uint64_t done);
  // The last state, and the end of the line.
  void finish(uint64_t done);

private:
  void draw(uint64_t done);

  using Clock = std::chrono::steady_clock;
  bool shown_;
  uint64_t total_, start_done_;
  Clock::time_point start_, last_;
};
