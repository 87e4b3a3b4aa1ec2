#include "OBJECTS/STRNG/strng.h"

#include <cstring>
#include <new>
#include <utility>

#include "platform/dos.h"

namespace {

// A copy of length bytes of text and a terminator. Running out of memory
// ends the program, as every failure of this program's own operations does.
char* copy_of(const char* text, std::size_t length) {
  if (length == 0) return nullptr;
  char* theString = new (std::nothrow) char[length + 1];
  if (theString == nullptr) {
    dos_fatal("Check failed: theString != 0");
  }
  std::memcpy(theString, text, length);
  theString[length] = '\0';
  return theString;
}

} // namespace

String::String() = default;

String::String(const char* text) : length_(text == nullptr ? 0 : std::strlen(text)) {
  text_ = copy_of(text, length_);
}

String::String(const String& other) : text_(copy_of(other.text_, other.length_)), length_(other.length_) {}

String::String(String&& other) noexcept
    : text_(std::exchange(other.text_, nullptr)), length_(std::exchange(other.length_, 0)) {}

String& String::operator=(const String& other) {
  if (this != &other) {
    // Copied before the old text goes, so a failure leaves this one whole.
    char* copy = copy_of(other.text_, other.length_);
    delete[] text_;
    text_ = copy;
    length_ = other.length_;
  }
  return *this;
}

String& String::operator=(String&& other) noexcept {
  if (this != &other) {
    delete[] text_;
    text_ = std::exchange(other.text_, nullptr);
    length_ = std::exchange(other.length_, 0);
  }
  return *this;
}

String::~String() { delete[] text_; }

const char* String::text() const { return text_ == nullptr ? "" : text_; }

int16_t String::size() const {
  return length_ < static_cast<std::size_t>(INT16_MAX) ? static_cast<int16_t>(length_ + 1) : INT16_MAX;
}

bool String::operator==(const String& other) const {
  return length_ == other.length_ && std::memcmp(text(), other.text(), length_) == 0;
}

bool String::operator<(const String& other) const {
  // memcmp compares as unsigned char, which is the order wanted.
  const int order = std::memcmp(text(), other.text(), length_ < other.length_ ? length_ : other.length_);
  return order < 0 || (order == 0 && length_ < other.length_);
}
