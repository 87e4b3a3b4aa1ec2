// The "%1s" and "%12s" reads on arbitrary keystroke streams, through the
// emulated PC as the program uses them: keystrokes arrive through a backend,
// the reads edit and echo a line and hand out one word at a time. Each word
// is 1 to max_chars characters, none of them blank or a control code, and
// the read never writes past its buffer.
#include <cstring>
#include <memory>

#include "tests/fuzz/fuzz_support.h"
#include "platform/front/backend.h"
#include "platform/dos.h"
#include "platform/keyboard.h"

namespace {

// Hands the input out as keystrokes (character byte, scan code) whenever the
// program finds the keyboard empty; once the input is used up, the program
// ends as tessora-script's does.
class StreamBackend : public Backend {
public:
  StreamBackend(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void poll(bool queue_empty) override {
    if (queue_empty)
      feed();
  }
  void wait_for_key() override { feed(); }
  void finish(int /*status*/) override {}

private:
  void feed() {
    if (next_ + 2 > size_)
      dos_exit(3);
    keyboard_push(Keystroke{data_[next_], data_[next_ + 1]});
    next_ += 2;
  }

  const uint8_t* data_;
  size_t size_;
  size_t next_ = 0;
};

bool word_character(char ch) {
  const auto byte = static_cast<unsigned char>(ch);
  return byte > ' ' && byte != 127;
}

// The first input byte alternates the two reads the program makes.
uint8_t read_pattern;

void read_words() {
  for (int n = 0;; ++n) {
    const int max_chars = (read_pattern >> (n % 8)) & 1 ? 12 : 1;
    // Exactly the buffer the program passes, so that ASan sees a write past it.
    auto buffer = std::make_unique<char[]>(static_cast<size_t>(max_chars) + 1);
    dos_read_word(buffer.get(), max_chars);
    const size_t length = strnlen(buffer.get(), static_cast<size_t>(max_chars) + 1);
    FUZZ_CHECK(length >= 1 && length <= static_cast<size_t>(max_chars));
    for (size_t i = 0; i < length; ++i)
      FUZZ_CHECK(word_character(buffer[i]));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  read_pattern = data[0];
  StreamBackend backend(data + 1, size - 1);
  // The reads end only when the keystrokes run out (status 3).
  FUZZ_CHECK(platform_run(backend, read_words) == 3);
  return 0;
}
