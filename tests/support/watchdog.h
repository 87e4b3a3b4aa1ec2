// Ends the test program (SIGALRM) when a test runs far longer than it can
// need, so that an open or a read that waits for ever fails the suite
// instead of hanging it.
#pragma once

#include <unistd.h>

class Watchdog {
public:
  explicit Watchdog(unsigned seconds = 60) { alarm(seconds); }
  ~Watchdog() { alarm(0); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
};
