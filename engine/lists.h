// The two activity lists: the update list (cells whose decided state the
// next apply phase gives them) and the candidate list (cells the next
// evaluate phase decides). Each entry is a (row, column) pair stored as two
// bytes in separate arrays; a list is filled from index 0, closed by setting
// its end, rewound, and read until its index reaches its end.
//
// The appends and reads run for every cell of every generation, so they are
// inline over the module's state.
#pragma once

#include <cstdint>

#include "engine/held_state.h"

constexpr int16_t UPDATE_LIST = 1;
constexpr int16_t CANDIDATE_LIST = 2;
// One entry per grid cell: a generation never lists a cell twice.
constexpr uint16_t LIST_CAPACITY = 51000;

namespace list_detail {

struct ActivityList {
  uint8_t rows[LIST_CAPACITY];
  uint8_t cols[LIST_CAPACITY];
  uint16_t index; // next entry written while filling, read while reading
  uint16_t end;   // entries valid once filling is over
};

inline ActivityList update_list{};
inline ActivityList candidate_list{};

// Where a list is read to: its end, never past the capacity.
inline unsigned read_end(const ActivityList& list) { return list.end < LIST_CAPACITY ? list.end : LIST_CAPACITY; }

// Nothing is ever stored or read past the capacity: an append to a full list
// is refused, and a read there yields (0, 0) without moving the index.
//
// The entry goes into the next slot either way but is counted only when
// `take` holds, so the phases list a cell or not without a branch. False,
// and nothing stored, when the list is full.
inline bool append_if(ActivityList& list, int16_t row, int16_t col, bool take) {
  if (list.index >= LIST_CAPACITY)
    return false;
  list.rows[list.index] = static_cast<uint8_t>(row);
  list.cols[list.index] = static_cast<uint8_t>(col);
  list.index = static_cast<uint16_t>(list.index + take);
  return true;
}

inline bool append(ActivityList& list, int16_t row, int16_t col) {
  return append_if(list, row, col, true);
}

inline void next(ActivityList& list, int16_t& row, int16_t& col) {
  if (list.index >= LIST_CAPACITY) {
    row = 0;
    col = 0;
    return;
  }
  row = list.rows[list.index];
  col = list.cols[list.index];
  ++list.index;
}

} // namespace list_detail

// Stores the low bytes of row and column at the list's index and advances
// it. False, and nothing stored, when the list already holds LIST_CAPACITY
// entries.
inline bool list_append_update(int16_t row, int16_t col) {
  engine_hand_back_state();
  return list_detail::append(list_detail::update_list, row, col);
}
inline bool list_append_candidate(int16_t row, int16_t col) {
  engine_hand_back_state();
  return list_detail::append(list_detail::candidate_list, row, col);
}

// The entry at the list's index, zero-extended, and the index advances. The
// caller tests the index against the end first.
inline void list_next_update(int16_t& row, int16_t& col) {
  engine_hand_back_state();
  list_detail::next(list_detail::update_list, row, col);
}
inline void list_next_candidate(int16_t& row, int16_t& col) {
  engine_hand_back_state();
  list_detail::next(list_detail::candidate_list, row, col);
}

// Seeding (pattern editor, pattern loader) must stop listing cells once this
// holds: further appends are refused.
inline bool list_update_full() {
  engine_hand_back_state();
  return list_detail::update_list.index >= LIST_CAPACITY;
}

// Both indexes become 0; the ends stay.
void list_clear_all();
// List 1 or 2: empties it for filling (index 0).
void list_start_new_list(int16_t list);
// List 1 or 2: rewinds it for reading (index 0).
void list_reset_list_index(int16_t list);
// List 1 or 2: its end becomes its index.
void list_set_list_end(int16_t list);
// Any other list number given to these three is a fatal error: the message,
// the prompt, one word read, exit status 1.

// Read-only inspection: the phases test index against end before each read;
// the tests and fuzzers look at them too. Any list number other than 1 or 2
// reads as 0.
// While the bit engine holds the state, each list's index is at its end.
inline uint16_t list_end(int16_t list);
inline uint16_t list_index(int16_t list) {
  if (held_detail::bits_hold)
    return list_end(list);
  return list == UPDATE_LIST      ? list_detail::update_list.index
         : list == CANDIDATE_LIST ? list_detail::candidate_list.index
                                  : 0;
}
inline uint16_t list_end(int16_t list) {
  if (held_detail::bits_hold)
    return list == UPDATE_LIST      ? held_detail::listed()
           : list == CANDIDATE_LIST ? held_detail::candidates()
                                    : 0;
  return list == UPDATE_LIST      ? list_detail::update_list.end
         : list == CANDIDATE_LIST ? list_detail::candidate_list.end
                                  : 0;
}
