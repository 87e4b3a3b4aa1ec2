// The notice line: the short facts the terminal front end has to tell
// beside the PC's screen (the picture is reduced, the terminal falls back to
// fewer characters, and whatever other front-end features report), joined
// into one line. Facts are added in the order they are to be read; nothing
// here allocates, so a line can be composed for every picture.
#pragma once

#include <string_view>

class TermNotice {
public:
  static constexpr int CAPACITY = 240;

  void clear() { length_ = 0; }
  // Appends a fact, after a separator when the line holds one already; what
  // does not fit is cut.
  void add(std::string_view fact);
  // Appends every fact of another line, in its order.
  void add(const TermNotice& other) { add(other.text()); }
  std::string_view text() const { return {text_, static_cast<size_t>(length_)}; }
  bool empty() const { return length_ == 0; }

private:
  char text_[CAPACITY];
  int length_ = 0;
};
