#include "screen/format.h"

#include <cstring>

void user_if_format_long(int32_t value, char* buffer, int16_t width) {
  if (width < 0) width = 0;
  std::memset(buffer, ' ', static_cast<size_t>(width));
  buffer[width] = '\0';

  // The digits are counted by comparison, not division (the run screen
  // formats both counters every generation). The powers of ten are kept
  // 64-bit so that counting the digits of a value near the 32-bit limit
  // cannot overflow.
  int16_t digits = 1;
  for (int64_t power = 10; value >= power; power *= 10)
    ++digits;

  // Only digits fit the field; a negative value (the counters never hold
  // one) is shown like a value too long for it rather than as stray bytes.
  if (digits > width || value < 0) {
    std::memset(buffer, '*', static_cast<size_t>(width));
    return;
  }
  for (int16_t i = width - 1; digits > 0; --i, --digits) {
    buffer[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

void user_if_format_int(uint16_t value, char* buffer, int16_t width) {
  user_if_format_long(static_cast<int32_t>(value), buffer, width);
}
