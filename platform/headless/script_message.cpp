/*
 * Builds the complete line before writing it, so the message goes out in a single call.
 */
#include "platform/headless/script_message.h"

#include <cstdio>

void script_message(const std::string& message) {
  std::string line = "tessora-script: ";
  for (const char ch : message) {
    const auto byte = static_cast<unsigned char>(ch);
    // The byte is unsigned, so UTF-8 bytes from 0x80 up pass unchanged, while a newline becomes
    // \x0a.
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      line += escaped;
    } else {
      line += ch;
    }
  }
  line += '\n';
  std::fputs(line.c_str(), stderr);
}
