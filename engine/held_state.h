// Which engine's state is current. While the bit engine holds the
// automaton, the cell bytes and the activity lists are stale: an operation
// that reads a cell asks the bit engine, and one that writes a cell or
// touches a list first hands the state back to them, so that every
// operation keeps its meaning whichever engine runs.
#pragma once

#include <cstdint>

namespace held_detail {

inline bool bits_hold = false;
// The ends of the two lists as the bit engine's last generation left them.
inline uint16_t listed = 0;
inline uint16_t candidates = 0;

// The bit engine's state written into the cell bytes and the lists, which
// then hold it.
void hand_back();
uint8_t cell_byte(int16_t row, int16_t col);
void alive_row(int16_t row, uint64_t words[]);

} // namespace held_detail

inline void engine_hand_back_state() {
  if (held_detail::bits_hold)
    held_detail::hand_back();
}
