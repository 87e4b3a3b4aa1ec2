// The cell grid: 200 rows by 255 columns, one byte per cell, row-major, row 0
// at the top. The outer ring (rows 0 and 199, columns 0 and 254) never
// lives; the interior is rows 1-198, columns 1-253.
//
// Positions outside the grid read as 0 (dead) everywhere and are never
// written, listed or enqueued: a list entry keeps only the low bytes of a
// position, so listing one would alias some other cell.
//
// The cell operations are in grid.cpp; the two phases of a generation
// (grid_apply_updates, grid_evaluate_candidates) in phases.cpp. Both work on
// the inline cell helpers of cell_grid.h.
#pragma once

#include <cstdint>

constexpr int16_t GRID_ROWS = 200;
constexpr int16_t GRID_COLS = 255;
constexpr int GRID_CELLS = GRID_ROWS * GRID_COLS;
constexpr int INTERIOR_CELLS = (GRID_ROWS - 2) * (GRID_COLS - 2); // 50,094

// Bits of a cell byte; bits 4 to 7 are always 0.
constexpr uint8_t CELL_ALIVE = 1;     // alive in the generation now shown
constexpr uint8_t CELL_NEXT = 2;      // decided state for the next apply phase
constexpr uint8_t CELL_QUEUED = 4;    // in the candidate list being filled or read
constexpr uint8_t CELL_HAS_LIVED = 8; // alive at least once since grid_clear

// Masks for grid_modify_cell and grid_schedule_update (and the engine's own
// updates of cell bytes).
constexpr uint8_t MASK_SET_ALIVE = CELL_ALIVE;
constexpr uint8_t MASK_CLEAR_ALIVE = 0xFE;
constexpr uint8_t MASK_MAKE_ALIVE = CELL_ALIVE | CELL_HAS_LIVED; // comes alive in an apply phase
constexpr uint8_t MASK_SET_NEXT = CELL_NEXT;
constexpr uint8_t MASK_CLEAR_NEXT = 0xFD;
constexpr uint8_t MASK_UNQUEUE = 0xFB;

// The middle of the grid: where the pattern editor's cursor starts, where
// pattern files are anchored, and what the zoomed view shows.
constexpr int16_t GRID_CENTRE_ROW = GRID_ROWS / 2; // 100
constexpr int16_t GRID_CENTRE_COL = GRID_COLS / 2; // 127

// All cell bytes become 0.
void grid_clear();
// A mask with bit 7 set is ANDed into the cell byte, any other is ORed.
void grid_modify_cell(int16_t row, int16_t col, uint8_t mask);

// 0 or 1.
int16_t grid_is_alive(int16_t row, int16_t col);
int16_t grid_next_state(int16_t row, int16_t col);
int16_t grid_is_queued(int16_t row, int16_t col);
uint8_t grid_cell_byte(int16_t row, int16_t col);

// A row's live cells as bits, 64 columns a word: bit k of word w is column
// 64 w + k, and the bit past the last column is 0. Reads the state where the
// engine in use holds it and hands nothing over, so reading the whole grid
// after every generation costs next to nothing. A row outside the grid
// reads as 0.
constexpr int GRID_ROW_WORDS = (GRID_COLS + 63) / 64; // 4
void grid_alive_row(int16_t row, uint64_t words[GRID_ROW_WORDS]);

// Where the live cells changed, for a reader that keeps its own copy of
// them: grid_alive_mark names the grid's live cells as they are now, and
// grid_alive_changes tells, when it can, which words the engine's
// generations may have changed since the grid was as `mark` named it. It
// can when nothing since then but one generation of the bit engine touched
// the grid: row_words[row] (bit k word k) is then set for every word of the
// row whose live cells that generation changed, with perhaps a few more,
// and for none outside rows first_row to last_row; word k of row r is then
// alive[r * alive_stride + k]. Both arrays are the engine's own, read-only
// and valid until the next generation. False when it cannot: any cell may
// have changed.
struct GridAliveChanges {
  int first_row = 0, last_row = -1;
  const uint8_t* row_words = nullptr;
  const uint64_t* alive = nullptr;
  int alive_stride = 0;
};
uint32_t grid_alive_mark();
bool grid_alive_changes(uint32_t mark, GridAliveChanges& changes);

// The gene number of a cell: the sum of the weights (NEIGHBOUR_NW ...
// NEIGHBOUR_W, engine/chromosome.h) of its neighbours whose CELL_ALIVE bit
// is set. Its own state does not count, nor do neighbours outside the grid.
uint8_t grid_neighbourhood_index(int16_t row, int16_t col);

// Lists the cell in the update list, then applies the mask to it. When the
// update list is full (list_update_full) nothing happens at all, so a seeded
// cell is either listed and marked or left as it was.
void grid_schedule_update(int16_t row, int16_t col, uint8_t mask);
// Lists the cell in the candidate list unless CELL_QUEUED says it is there
// already, and sets CELL_QUEUED.
void grid_enqueue_candidate(int16_t row, int16_t col);
// Draws the cell through the view: colour 31 when alive, 1 when dead.
void grid_show_cell(int16_t row, int16_t col);

// The apply phase: reads the update list, gives each listed cell its decided
// state, draws those inside the view's window and enqueues the 3 x 3 block of
// each live one. Returns the number of entries decided alive.
uint16_t grid_apply_updates();
// The evaluate phase: reads the candidate list, marks each candidate's gene
// used and lists in a fresh update list every cell whose state is to be set.
void grid_evaluate_candidates(int16_t chromosome);
