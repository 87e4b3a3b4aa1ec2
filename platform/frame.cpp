/*
 * Holds the storage behind frame.h's inline accessors; clearing counts as one display change.
 */
#include "platform/frame.h"

#include <cstring>

namespace pc_state {
uint8_t frame[FRAME_BYTES];
uint32_t display_version;
} // namespace pc_state

void frame_clear() {
  std::memset(pc_state::frame, 0, sizeof pc_state::frame);
  display_touch();
}
