// The 65,536-byte frame of the 256-colour 320 x 200 mode. Bytes 0..63,999
// are the picture (pixel (x, y) at y * 320 + x); the rest exist unseen.
#pragma once

#include <cstdint>

constexpr int FRAME_WIDTH = 320;
constexpr int FRAME_HEIGHT = 200;
constexpr int FRAME_BYTES = 65536;
constexpr int FRAME_PICTURE_BYTES = FRAME_WIDTH * FRAME_HEIGHT;

namespace pc_state {
extern uint8_t frame[FRAME_BYTES];
extern uint32_t display_version;
} // namespace pc_state

// Stores one colour byte. Every 16-bit offset lies inside the frame.
inline void frame_store(uint16_t offset, uint8_t colour) {
  pc_state::frame[offset] = colour;
  ++pc_state::display_version;
}

inline uint8_t frame_load(uint16_t offset) { return pc_state::frame[offset]; }

inline const uint8_t* frame_bytes() { return pc_state::frame; }

// Changes whenever anything on the display (text, frame, cursor, mode)
// changes; backends compare it to know whether to present again.
inline uint32_t display_version() { return pc_state::display_version; }
inline void display_touch() { ++pc_state::display_version; }

// All 65,536 bytes become 0.
void frame_clear();
