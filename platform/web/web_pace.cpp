/*
 * Steps an index through a table of speeds; a separate flag lifts the limit without losing the
 * index.
 */
#include "platform/web/web_pace.h"

#include <iterator>

namespace {

constexpr int LADDER[] = {1, 2, 5, 10, 20, 30, 60, 100, 200, 500, 1000, 2000, 5000, 10000};
constexpr int LADDER_STEPS = static_cast<int>(std::size(LADDER));

// A speed inserted below 60 shifts this index, and the build stops here.
static_assert(LADDER[WebPace::DEFAULT_STEP] == 60);

} // namespace

void WebPace::slower() {
  // From unlimited at 60, the first call gives 60, the next 30.
  if (!unlimited_ && step_ > 0)
    --step_;
  unlimited_ = false;
}

void WebPace::faster() {
  if (!unlimited_ && step_ + 1 < LADDER_STEPS)
    ++step_;
  unlimited_ = false;
}

void WebPace::toggle_unlimited() { unlimited_ = !unlimited_; }

// Ignores unlimited_: still the ladder's speed, never zero.
int WebPace::generations_per_second() const { return LADDER[step_]; }

std::string WebPace::describe() const {
  if (unlimited_)
    return "unlimited";
  return std::to_string(generations_per_second()) + " generations/s";
}
