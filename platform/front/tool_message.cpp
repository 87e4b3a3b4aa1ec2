/*
 * Builds a message as a single line, escaping the text but not the name, and flushes it to
 * standard error.
 */
#include "platform/front/tool_message.h"

#include <cstdio>

std::string tool_escaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char ch : text) {
    // Unsigned, so UTF-8 bytes from 0x80 up pass unchanged instead of comparing as negative.
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F) {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      escaped += code;
    } else {
      escaped += ch;
    }
  }
  return escaped;
}

void tool_message(std::string_view name, std::string_view text) {
  std::string line(name);
  line += ": ";
  line += tool_escaped(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
