// The view: the program selects it and draws the grid's border and cells
// through it; its geometry and the grid's colours are the engine's
// (engine/grid_view.h), which draws every generation through them.
#pragma once

#include <cstdint>

#include "engine/grid_view.h"
#include "platform/console.h"

// The text strip right of the grid's 255 pixel columns, shared by the run
// screen and the pattern editor: labels from text column 32, readouts
// (counters, cursor position) in attribute 31.
constexpr int16_t SIDE_LABEL_COLUMN = 32;
constexpr int SIDE_LABEL_COLOUR = TEXT_WHITE;
constexpr int SIDE_LABEL_BACKGROUND = TEXT_BLACK;
constexpr uint8_t SIDE_READOUT_ATTR = 31;

// These set the values and draw nothing; the next drawing follows them.
void view_select_normal();
void view_select_zoomed();

void view_draw_cell(int16_t row, int16_t col, uint8_t colour);
// The red border around a grid of rows x cols cells.
void view_draw_border(int16_t rows, int16_t cols);
// Draws the live (white) and has-lived (blue) cells of this window of the
// grid; every other pixel keeps its colour.
void view_redraw(int16_t first_row, int16_t last_row, int16_t first_col, int16_t last_col);
// Mode 19, with the border in the normal view.
void screen_enter_graphics();
