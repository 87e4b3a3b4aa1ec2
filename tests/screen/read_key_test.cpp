/*
 * Pushes keystrokes into the keyboard queue and checks the one-byte code read_key makes of each. A
 * keystroke pairs a character byte with a scan code, and the expected codes let the scan code
 * decide only when the character is 0. The queue is shared state, so SetUp resets the platform
 * before each test.
 */
#include <gtest/gtest.h>

#include "platform/front/backend.h"
#include "platform/keyboard.h"
#include "screen/keys.h"

namespace {

// No backend: the queue holds exactly what a test pushes.
class ReadKeyTest : public testing::Test {
protected:
  void SetUp() override {
    platform_reset();
    platform_set_backend(nullptr);
  }
};

TEST_F(ReadKeyTest, NoKeystrokeReadsZeroAtOnce) {
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(keyboard_queued(), 0);
}

struct KeyCase {
  const char* name;
  Keystroke key;
  uint8_t code;
};

TEST_F(ReadKeyTest, TranslatesKeystrokesAndConsumesEachOne) {
  const KeyCase cases[] = {
      {"Up", {0, 72}, KEY_UP},
      {"Page Up", {0, 73}, KEY_PGUP},
      {"Left", {0, 75}, KEY_LEFT},
      {"Right", {0, 77}, KEY_RIGHT},
      {"Down", {0, 80}, KEY_DOWN},
      {"Page Down", {0, 81}, KEY_PGDN},
      {"Home", {0, 71}, 0},
      {"End", {0, 79}, 0},
      {"Insert", {0, 82}, 0},
      {"Delete", {0, 83}, 0},
      {"F1", {0, 59}, 0},
      {"F12", {0, 134}, 0},
      {"Enter", {13, 28}, KEY_ENTER},
      {"Escape", {27, 1}, KEY_ESC},
      {"Space", {' ', 57}, KEY_SPACE},
      {"Backspace", {8, 14}, 8},
      {"Tab", {9, 15}, 9},
      {"Ctrl+P", {16, 25}, KEY_RIGHT},
      {"Ctrl+Q", {17, 16}, KEY_LEFT},
      {"Ctrl+X", {24, 45}, KEY_PGUP},
      {"Ctrl+Y", {25, 21}, KEY_PGDN},
      // A character byte is taken as it is, whatever its scan code says.
      {"'H' on the Up key's scan code", {'H', 72}, 'H'},
      {"code page 437 byte", {0x81, 0}, 0x81},
  };
  for (const KeyCase& c : cases) {
    // A refused push ends the test, since read_key would have nothing to translate.
    ASSERT_TRUE(keyboard_push(c.key));
    EXPECT_EQ(read_key(), c.code) << c.name;
    EXPECT_EQ(keyboard_queued(), 0) << c.name;
  }
}

// Zero stands both for a key without a code and for an empty queue: the first two zeros use up End
// and F1, the last finds nothing left.
TEST_F(ReadKeyTest, UntranslatedExtendedKeyDoesNotHideTheNextKey) {
  keyboard_push({0, 79}); // End
  keyboard_push({0, 59}); // F1
  keyboard_push({'a', 30});
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(read_key(), 'a');
  EXPECT_EQ(read_key(), 0);
}

} // namespace
