// The graphics frame as the program draws into it: one colour byte at a
// 16-bit offset. Drawing of every generation goes through here, so it is
// inline.
#pragma once

#include <cstdint>

#include "platform/frame.h"

// Offsets 64,000 and up lie past the picture and change nothing visible.
inline void frame_write(uint16_t offset, uint8_t colour) { frame_store(offset, colour); }
