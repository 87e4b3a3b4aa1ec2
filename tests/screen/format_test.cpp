/*
 * Checks the fixed-width number fields: digits right-aligned with blanks in front, or asterisks
 * across the whole width when the value does not fit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screen/format.h"

namespace {

struct FormatCase {
  int32_t value;
  int16_t width;
  const char* expected;
};

TEST(FormatLong, RightAlignsDigitsOrFillsWithAsterisks) {
  const FormatCase cases[] = {
      {0, 5, "    0"},
      {7, 5, "    7"},
      {9, 5, "    9"},
      {10, 5, "   10"},
      {99'999, 5, "99999"},
      {50'094, 5, "50094"},
      {100'000, 5, "*****"},
      {123'456, 5, "*****"},
      {2'147'483'647, 10, "2147483647"},
      {2'147'483'647, 9, "*********"},
      {12, 2, "12"},
      {5, 1, "5"},
      {5, 0, ""},
      // The counters never go negative; a negative value gets no digits and
      // no sign, just the "does not fit" field.
      {-1, 5, "*****"},
      {-123, 5, "*****"},
  };
  for (const FormatCase& c : cases) {
    char buffer[16];
    // Without a terminator written by the formatter, the string would run on into these x bytes
    // and fail to match.
    std::memset(buffer, 'x', sizeof buffer);
    user_if_format_long(c.value, buffer, c.width);
    EXPECT_EQ(std::string(buffer), c.expected) << "value " << c.value << " width " << c.width;
  }
}

TEST(FormatInt, WidensTheWholeUnsignedRange) {
  // Five columns and the terminator, with nothing to spare.
  char buffer[6];
  // Values above 32'767 would turn negative if widened with their sign, and so print as asterisks.
  user_if_format_int(65'535, buffer, 5);
  EXPECT_STREQ(buffer, "65535");
  user_if_format_int(50'094, buffer, 5);
  EXPECT_STREQ(buffer, "50094");
  user_if_format_int(7, buffer, 5);
  EXPECT_STREQ(buffer, "    7");
  user_if_format_int(1'000, buffer, 3);
  EXPECT_STREQ(buffer, "***");
}

} // namespace
