// Strict UTF-8: the decoding both the host-text conversion and the key
// scripts rely on, so that they agree on what counts as one character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct Utf8Char {
  char32_t code;      // meaningful only when valid
  std::size_t length; // bytes taken from the text, at least 1
  bool valid;
};

// Decodes the character at the start of a non-empty text. An overlong form,
// a surrogate, a value past U+10FFFF, a sequence cut short and a byte that
// cannot start a sequence are each one invalid character: length covers the
// bytes that belong to it, so decoding can resume after it.
Utf8Char utf8_decode(std::string_view text);

// Appends the UTF-8 bytes of a character.
void utf8_append(std::string& out, char32_t code);
std::string utf8_encode(char32_t code);
