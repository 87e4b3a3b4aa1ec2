// Generations a second on the run screen with the window open, against the
// headless backend on the same soup and the same (empty) key script. Run it
// on a display, or under a virtual one:
//   xvfb-run -s "-screen 0 1024x768x24" window_bench
//
// The generation is a stand-in with the run loop's shape and the real
// loop's display traffic: a full Life step over the 200 x 255 grid, each
// change drawn into the frame one byte at a time (live cells 31, dead ones
// 1), both counters printed in graphics mode, then one keyboard poll.
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "platform/headless/headless_backend.h"
#include "platform/keyboard.h"
#include "platform/front/pace.h"
#include "platform/window/window_backend.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int ROWS = 200;
constexpr int COLS = 255;
constexpr int GENERATIONS_PER_SOUP = 1000; // then the same soup again

uint8_t grid[2][ROWS][COLS];
int current;

void seed_soup() {
  std::mt19937 random(1997);
  std::bernoulli_distribution alive(0.37);
  for (int r = 0; r < ROWS; ++r)
    for (int c = 0; c < COLS; ++c)
      grid[0][r][c] = (r > 0 && r < ROWS - 1 && c > 0 && c < COLS - 1) && alive(random);
  current = 0;
  frame_clear();
  for (int r = 0; r < ROWS; ++r)
    for (int c = 0; c < COLS; ++c)
      if (grid[0][r][c])
        frame_store(static_cast<uint16_t>(r * FRAME_WIDTH + c), 31);
}

int life_step() {
  const auto& now = grid[current];
  auto& next = grid[1 - current];
  int count = 0;
  for (int r = 1; r < ROWS - 1; ++r) {
    for (int c = 1; c < COLS - 1; ++c) {
      const int n = now[r - 1][c - 1] + now[r - 1][c] + now[r - 1][c + 1] + now[r][c - 1] +
                    now[r][c + 1] + now[r + 1][c - 1] + now[r + 1][c] + now[r + 1][c + 1];
      const uint8_t alive = n == 3 || (n == 2 && now[r][c]);
      next[r][c] = alive;
      count += alive;
      if (alive != now[r][c])
        frame_store(static_cast<uint16_t>(r * FRAME_WIDTH + c), alive ? 31 : 1);
    }
  }
  current = 1 - current;
  return count;
}

void print_counter(int row, long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%5ld", value);
  console_goto(35, row);
  console_print(text);
}

void run(benchmark::State& state, Backend& backend) {
  platform_reset();
  platform_set_backend(&backend);
  console_set_mode(VIDEO_MODE_GRAPHICS);
  console_text_colour(15);
  long generation = 0;
  for (auto _ : state) {
    if (generation % GENERATIONS_PER_SOUP == 0)
      seed_soup();
    const int cells = life_step();
    print_counter(2, generation % 100000);
    print_counter(5, cells);
    benchmark::DoNotOptimize(keyboard_key_waiting());
    ++generation;
  }
  state.SetItemsProcessed(state.iterations());
  platform_set_backend(nullptr);
}

void BM_RunHeadless(benchmark::State& state) {
  HeadlessBackend backend({ScriptIdle{std::numeric_limits<uint32_t>::max()}}, DumpPaths{});
  run(state, backend);
}

void BM_RunWindow(benchmark::State& state) {
  static std::string why;
  static std::unique_ptr<Backend> window = window_backend_open(PACE_UNLIMITED, why);
  if (!window) {
    state.SkipWithError(("no window: " + why).c_str());
    return;
  }
  run(state, *window);
}

} // namespace

BENCHMARK(BM_RunHeadless)->MinTime(3)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunWindow)->MinTime(3)->UseRealTime()->Unit(benchmark::kMicrosecond);
