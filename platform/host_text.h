// Names between the host and the program: the host's file names are bytes,
// usually UTF-8; the program shows and types code page 437.
#pragma once

#include <string>

// A host text (bytes, usually UTF-8) as code page 437 bytes for display:
// each well-formed UTF-8 character that code page 437 has becomes its byte,
// anything else (other characters, bytes that are not UTF-8) becomes '?'.
// ASCII, control characters included, stays as it is.
std::string cp437_from_host_text(const std::string& text);
// The other way: code page 437 bytes as the UTF-8 host text that
// cp437_from_host_text turns back into them. ASCII stays as it is.
std::string cp437_to_host_text(const std::string& text);
