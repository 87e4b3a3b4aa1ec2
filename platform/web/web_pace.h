// The pace of a running automaton on the page: a speed from a ladder of
// generations a second, or unlimited. Pure state, so it is tested alone.
#pragma once

#include <string>

class WebPace {
public:
  // One step down or up the ladder (staying at its ends); either leaves
  // unlimited for the speed the ladder was at.
  void slower();
  void faster();
  void toggle_unlimited();

  bool unlimited() const { return unlimited_; }
  int generations_per_second() const;
  // The time one generation takes at this speed, in milliseconds.
  double generation_ms() const { return 1000.0 / generations_per_second(); }
  // "60 generations/s", or "unlimited".
  std::string describe() const;

  // Where the ladder starts: 60 generations a second.
  static constexpr int DEFAULT_STEP = 6;

private:
  int step_ = DEFAULT_STEP;
  bool unlimited_ = false;
};
