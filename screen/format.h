// Fixed-width number fields of the run screen and the pattern editor's
// cursor readouts.
#pragma once

#include <cstdint>

// Writes value right-aligned after blanks into the first width characters
// of buffer (which holds width + 1) and terminates it. A value with more
// digits than width, or a negative value, fills the field with '*'.
void user_if_format_long(int32_t value, char* buffer, int16_t width);
// The same for an unsigned 16-bit value.
void user_if_format_int(uint16_t value, char* buffer, int16_t width);
