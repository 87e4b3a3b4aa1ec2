// How grid cells map onto frame pixels, normal (one pixel per cell, the
// whole grid) or zoomed (the centre of the grid, cells two pixels apart),
// and the colours of the grid picture. The engine draws every generation
// through these and the screen selects the view (screen/view.h). The
// getters and view_cell_offset are called for every cell drawn, so they are
// inline over the module's record.
#pragma once

#include <cstdint>

namespace view_detail {

struct ViewRecord {
  int16_t row_stride;   // frame bytes from one grid row to the next
  int16_t col_stride;   // frame bytes from one grid column to the next
  int16_t visible_rows; // grid rows the view covers
  int16_t visible_cols; // grid columns the view covers
  int16_t first_row;    // drawn at frame row 0
  int16_t last_row;     // inclusive
  int16_t first_col;    // drawn at frame column 0
  int16_t last_col;     // inclusive
  int16_t zoomed;       // 1 in the zoomed view
};

// All zero until a view is selected.
inline ViewRecord record{};

} // namespace view_detail

inline int16_t view_row_stride() { return view_detail::record.row_stride; }
inline int16_t view_col_stride() { return view_detail::record.col_stride; }
inline int16_t view_visible_rows() { return view_detail::record.visible_rows; }
inline int16_t view_visible_cols() { return view_detail::record.visible_cols; }
inline int16_t view_first_row() { return view_detail::record.first_row; }
inline int16_t view_last_row() { return view_detail::record.last_row; }
inline int16_t view_first_col() { return view_detail::record.first_col; }
inline int16_t view_last_col() { return view_detail::record.last_col; }
inline int16_t view_zoomed() { return view_detail::record.zoomed; }

inline void view_set_row_stride(int16_t value) { view_detail::record.row_stride = value; }
inline void view_set_col_stride(int16_t value) { view_detail::record.col_stride = value; }
inline void view_set_visible_rows(int16_t value) { view_detail::record.visible_rows = value; }
inline void view_set_visible_cols(int16_t value) { view_detail::record.visible_cols = value; }
inline void view_set_first_row(int16_t value) { view_detail::record.first_row = value; }
inline void view_set_last_row(int16_t value) { view_detail::record.last_row = value; }
inline void view_set_first_col(int16_t value) { view_detail::record.first_col = value; }
inline void view_set_last_col(int16_t value) { view_detail::record.last_col = value; }
inline void view_set_zoomed(int16_t value) { view_detail::record.zoomed = value; }

// The colours of the grid picture, named by what draws them.
constexpr uint8_t COLOUR_CLEARED = 0;       // a cell the pattern editor cleared (black)
constexpr uint8_t COLOUR_HAS_LIVED = 1;     // a dead cell that has lived, as a step or a redraw draws it (blue)
constexpr uint8_t COLOUR_BORDER = 4;        // the grid's outer ring (red)
constexpr uint8_t COLOUR_REDRAWN_LIVE = 15; // a live cell as a redraw of the view draws it (white)
constexpr uint8_t COLOUR_DRAWN_LIVE = 31;   // a live cell as a step or the editor's pen draws it

// The frame offset of a grid cell, modulo 65,536 and unchecked: a cell
// outside the view's window lands somewhere else in the frame, so callers
// that must not draw there test the window first.
inline uint16_t view_cell_offset(int16_t row, int16_t col) {
  // Unsigned 32-bit products wrap where 16-bit ones would, without the
  // overflow of signed int arithmetic.
  uint32_t rows = static_cast<uint16_t>(row - view_first_row());
  uint32_t cols = static_cast<uint16_t>(col - view_first_col());
  return static_cast<uint16_t>(rows * static_cast<uint16_t>(view_row_stride()) +
                               cols * static_cast<uint16_t>(view_col_stride()));
}
