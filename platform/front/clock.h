// The clock of the interactive front ends, in milliseconds: monotonic and
// coarse, read without a system call, so every poll of a running automaton
// can afford it; its few milliseconds of resolution are plenty.
#pragma once

#include <cstdint>
#include <ctime>

inline int64_t platform_clock_ms() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
