/*
 * Builds one line of text by appending in place to a fixed buffer.
 */
#include "platform/terminal/term_notice.h"

#include <algorithm>

namespace {
constexpr std::string_view SEPARATOR = "  |  ";
}

void TermNotice::add(std::string_view fact) {
  if (fact.empty())
    return;
  auto append = [this](std::string_view part) {
    // With length_ at 238, the separator keeps 2 of its 5 characters and the fact none.
    size_t n = std::min(part.size(), static_cast<size_t>(CAPACITY - length_));
    std::copy_n(part.data(), n, text_ + length_);
    length_ += static_cast<int>(n);
  };
  if (length_ > 0)
    append(SEPARATOR);
  append(fact);
}
