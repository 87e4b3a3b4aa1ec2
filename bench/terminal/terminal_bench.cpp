// The cost of one terminal picture of the run screen: composing the cells
// from the frame and its text (choosing the picture's style included), and
// the escape output of a generation's changes, at the sizes people have.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/console.h"
#include "platform/frame.h"
#include "platform/terminal/term_compose.h"
#include "platform/terminal/term_render.h"

namespace {

// A Life soup's picture in the grid's 200 x 255 pixels, the border round
// it, the run screen's texts beside it.
void draw_run_screen(uint32_t seed) {
  console_reset();
  console_set_mode(VIDEO_MODE_GRAPHICS);
  std::mt19937 random(seed);
  std::bernoulli_distribution alive(0.37);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 255; ++x) {
      bool border = x == 0 || y == 0 || x == 254 || y == 199;
      frame_store(uint16_t(y * FRAME_WIDTH + x), border ? 4 : alive(random) ? 31 : 1);
    }
  console_goto(34, 1);
  console_print("Time:-");
  console_goto(34, 4);
  console_print("Cells:-");
  console_goto(33, 16);
  console_print("-> Go");
}

void BM_ComposeRunScreen(benchmark::State& state) {
  draw_run_screen(1997);
  TermGraphicsScreen run;
  term_graphics_screen_capture(run);
  TermScreen out;
  out.reset(int(state.range(1)), int(state.range(0)));
  const TermNotice facts{};
  for (auto _ : state) {
    term_compose_graphics(run, TermGlyphs::unicode, facts, out);
    benchmark::DoNotOptimize(out.cells.data());
  }
}
BENCHMARK(BM_ComposeRunScreen)
    ->Args({80, 25})
    ->Args({160, 50})
    ->Args({200, 60})
    ->Args({320, 100})
    ->Unit(benchmark::kMicrosecond);

void BM_OutputOfAGenerationsChanges(benchmark::State& state) {
  TermScreen before, after;
  before.reset(int(state.range(1)), int(state.range(0)));
  after = before;
  const TermNotice facts{};
  TermGraphicsScreen run;
  draw_run_screen(1);
  term_graphics_screen_capture(run);
  term_compose_graphics(run, TermGlyphs::unicode, facts, before);
  draw_run_screen(2);
  term_graphics_screen_capture(run);
  term_compose_graphics(run, TermGlyphs::unicode, facts, after);
  std::string out;
  out.reserve(1 << 20);
  for (auto _ : state) {
    out.clear();
    term_render_diff(before, after, term_colour_map(), TermColourDepth::truecolor, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(out.size());
}
BENCHMARK(BM_OutputOfAGenerationsChanges)
    ->Args({80, 25})
    ->Args({160, 50})
    ->Args({320, 100})
    ->Unit(benchmark::kMicrosecond);

} // namespace
