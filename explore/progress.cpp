/*
 * Redraws one line on standard error, going back to its start with a carriage return. show() waits
 * for the interval since the last draw to pass, while finish() draws regardless and ends the line.
 */
#include "explore/progress.h"

#include <unistd.h>

#include <cstdio>

namespace {

constexpr int BAR = 30;

} // namespace

Progress::Progress(uint64_t total, uint64_t done)
    : shown_(isatty(STDERR_FILENO) == 1), total_(total), start_done_(done), start_(Clock::now()),
      last_(start_) {}

void Progress::show(uint64_t done) {
  if (shown_ && Clock::now() - last_ >= std::chrono::milliseconds(250))
    draw(done);
}

void Progress::finish(uint64_t done) {
  if (!shown_)
    return;
  draw(done);
  std::fputc('\n', stderr);
}

void Progress::draw(uint64_t done) {
  const Clock::time_point now = Clock::now();
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // Only rules done since this run began count towards the rate; those finished earlier would make
  // a resumed run look too fast.
  const double rate = seconds > 0 ? static_cast<double>(done - start_done_) / seconds : 0;
  // Multiplied before dividing to keep the integer fraction: 50 of 200 fills 30 * 50 / 200 = 7
  // places. A total of 0 shows a full bar.
  const int filled = total_ ? static_cast<int>(BAR * done / total_) : BAR;
  char bar[BAR + 1];
  for (int i = 0; i < BAR; ++i)
    bar[i] = i < filled ? '#' : '.';
  bar[BAR] = '\0';
  const long left = rate > 0 ? static_cast<long>(static_cast<double>(total_ - done) / rate) : -1;
  char eta[32] = "--:--";
  if (left >= 0)
    std::snprintf(eta, sizeof eta, "%ld:%02ld:%02ld", left / 3600, left / 60 % 60, left % 60);
  std::fprintf(stderr, "\r[%s] %llu/%llu rules  %.1f rules/s  %s left ", bar, static_cast<unsigned long long>(done),
               static_cast<unsigned long long>(total_), rate, eta);
  std::fflush(stderr);
}
