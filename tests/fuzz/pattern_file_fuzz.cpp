// The pattern file readers on arbitrary file contents: the description
// reader, then the loader, each on the same file, as the browser and the
// starting-pattern set-up call them; once under a Life 1.05 name and once
// under a plaintext one, so that every format the content can have is read;
// then a few generations of what was loaded on each engine, which must agree.
#include <array>
#include <cstring>
#include <string>

#include "engine/cell_grid.h"
#include "engine/chromosome.h"
#include "engine/engine_select.h"
#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/lists.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/conway.h"
#include "patternui/pattern_file.h"
#include "patternui/pattern_lines.h"
#include "screen/items.h"
#include "screen/view.h"
#include "platform/frame.h"

namespace {

// A preview line is at most the text of one line piece.
constexpr size_t DESCRIPTION_TEXT_MAX = PATTERN_PIECE_MAX;

bool interior(int row, int col) {
  return row > 0 && row < GRID_ROWS - 1 && col > 0 && col < GRID_COLS - 1;
}

void check_description(const std::string& path) {
  ItemArray lines;
  PatternFile().read_description(lines, path);
  FUZZ_CHECK(lines.count() == DESCRIPTION_LINES);
  for (int i = 0; i < lines.count(); ++i)
    FUZZ_CHECK(std::strlen(lines.at(i).text()) <= DESCRIPTION_TEXT_MAX);
  // Reading a description seeds nothing.
  FUZZ_CHECK(list_index(UPDATE_LIST) == 0);
}

// Which cells the update list holds, by grid offset.
uint8_t listed[GRID_CELLS];

// Every cell byte is CELL_NEXT on a listed cell and 0 elsewhere: seeding
// sets nothing else, and nothing unlisted. Read straight from the engine's
// grid, and without coverage feedback: a scan of every cell per input would
// otherwise cost more than the load and steer the fuzzer by the check.
__attribute__((no_sanitize("coverage"))) bool grid_matches_list() {
  for (int cell = 0; cell < GRID_CELLS; ++cell) {
    if (grid_detail::cells[cell] != (listed[cell] ? CELL_NEXT : 0))
      return false;
  }
  return true;
}

// Every accepted "*" is one update-list entry, an interior cell.
void check_load(const std::string& path) {
  const uint16_t count = PatternFile().load(path);
  FUZZ_CHECK(list_index(UPDATE_LIST) <= LIST_CAPACITY);
  FUZZ_CHECK(count == list_index(UPDATE_LIST));
  list_set_list_end(UPDATE_LIST);
  list_reset_list_index(UPDATE_LIST);

  std::memset(listed, 0, sizeof listed);
  for (uint16_t i = 0; i < count; ++i) {
    int16_t row = 0, col = 0;
    list_next_update(row, col);
    FUZZ_CHECK(interior(row, col));
    listed[row * GRID_COLS + col] = 1;
  }
  FUZZ_CHECK(grid_matches_list());
}

// What a few generations leave: each count, then every cell byte and
// frame byte.
using Outcome = std::array<uint8_t, 8 + GRID_CELLS + FRAME_BYTES>;
constexpr int GENERATIONS = 4;

__attribute__((no_sanitize("coverage"))) void run_generations(const std::string& path, EngineKind kind,
                                                               Outcome& outcome) {
  engine_use(kind);
  frame_clear();
  generation_begin_seeding(0);
  PatternFile().load(path);
  list_set_list_end(UPDATE_LIST);
  for (int generation = 0; generation < GENERATIONS; ++generation) {
    const uint16_t count = generation_step(0);
    std::memcpy(&outcome[2 * generation], &count, 2);
  }
  for (int16_t row = 0; row < GRID_ROWS; ++row)
    for (int16_t col = 0; col < GRID_COLS; ++col)
      outcome[8 + row * GRID_COLS + col] = grid_cell_byte(row, col);
  std::memcpy(&outcome[8 + GRID_CELLS], frame_bytes(), FRAME_BYTES);
}

void check_engines_agree(const std::string& path) {
  static Outcome lists, bits;
  run_generations(path, EngineKind::LISTS, lists);
  run_generations(path, EngineKind::BITS, bits);
  FUZZ_CHECK(lists == bits);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Conway's Life, drawn in the normal view.
  set_life(0);
  view_select_normal();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string paths[] = {(fuzz_scratch_dir() / "PATTERN.LIF").string(),
                                      (fuzz_scratch_dir() / "PATTERN.cells").string()};
  for (const std::string& path : paths) {
    fuzz_write_file(path, data, size);
    generation_begin_seeding(0);
    check_description(path);
    check_load(path);
    check_engines_agree(path);
  }
  return 0;
}
