// Code page 437, the PC's character set, and its mapping to Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host_text.h"

// The Unicode character that code page 437 byte `ch` shows (1..31 and 127
// their graphic symbols). 0 gives U+0000, so that every byte has its own
// character; it shows as a blank.
char32_t cp437_to_unicode(uint8_t ch);
// An ASCII stand-in for code page 437 byte `ch`, for a terminal that shows
// nothing else: printable ASCII as it is, line drawing as '|', '-' and '+',
// shades and blocks as '#', dots as '.', blanks (0, 255) as ' ', anything
// else '?'.
char cp437_to_ascii(uint8_t ch);
// The byte that shows this character, if code page 437 has one.
std::optional<uint8_t> cp437_from_unicode(char32_t c);
// UTF-8 of cp437_to_unicode(ch); a blank for 0.
std::string cp437_to_utf8(uint8_t ch);
