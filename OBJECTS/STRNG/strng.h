// A text of its own: a copy of a zero-terminated text that is copied by
// value and ordered by unsigned bytes.
#pragma once

#include <cstddef>
#include <cstdint>

class String {
public:
  // The empty text.
  String();
  // A copy of text; nullptr gives the empty text.
  String(const char* text);
  String(const String& other);
  // A moved-from String holds the empty text.
  String(String&& other) noexcept;
  String& operator=(const String& other);
  String& operator=(String&& other) noexcept;
  ~String();

  const char* text() const;
  // Length + 1, as a signed 16-bit number; a text too long for that reports
  // INT16_MAX. Comparisons use the real length.
  int16_t size() const;
  std::size_t length() const { return length_; }

  // Same length and the same bytes.
  bool operator==(const String& other) const;
  // The first differing byte, taken unsigned, is smaller here, or this text
  // ends first.
  bool operator<(const String& other) const;

private:
  // nullptr stands for the empty text, so that the empty and the moved-from
  // String need no storage.
  char* text_ = nullptr;
  std::size_t length_ = 0;
};
