// Which engine's state is current. While the bit engine holds the
// automaton, the cell bytes and the activity lists are stale: an operation
// that reads a cell asks the bit engine, and one that writes a cell or
// touches a list first hands the state back to them, so that every
// operation keeps its meaning whichever engine runs.
#pragma once

#include <cstdint>

struct GridAliveChanges;

namespace held_detail {

inline bool bits_hold = false;
// Counts the times the bit engine took, changed or handed back the live
// cells; `stepped_from` is what it was before the last generation the bit
// engine ran itself, so nothing else touched them since when it is one less.
inline uint32_t alive_mark = 0;
inline uint32_t stepped_from = ~uint32_t{0};

// The bit engine's state written into the cell bytes and the lists, which
// then hold it.
void hand_back();
// The ends of the two lists as the bit engine's last generation left them.
uint16_t listed();
uint16_t candidates();
uint8_t cell_byte(int16_t row, int16_t col);
void alive_row(int16_t row, uint64_t words[]);
// The words the bit engine's last generation may have changed (see
// grid_alive_changes).
void alive_changes(GridAliveChanges& changes);

} // namespace held_detail

inline void engine_hand_back_state() {
  if (held_detail::bits_hold)
    held_detail::hand_back();
}
