// A backend for the platform's own tests: it hands out a fixed list of
// keystrokes one at a time and ends the program (status 3) when a blocking
// read finds the list used up.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"

class ScriptedBackend : public Backend {
public:
  std::deque<Keystroke> script;
  std::vector<std::pair<bool, bool>> polls; // (queue_empty, idle) of each poll
  int finished_with = -1;

  void poll(bool queue_empty, bool idle) override {
    polls.emplace_back(queue_empty, idle);
    if (queue_empty)
      feed();
  }
  void wait_for_key() override {
    if (script.empty())
      dos_exit(3);
    feed();
  }
  void finish(int status) override { finished_with = status; }

private:
  void feed() {
    if (script.empty())
      return;
    keyboard_push(script.front());
    script.pop_front();
  }
};

// Typed characters; the scan code does not matter to the platform.
inline std::vector<Keystroke> typed(const std::string& text) {
  std::vector<Keystroke> keys;
  for (unsigned char ch : text)
    keys.push_back({ch, 0});
  return keys;
}

constexpr Keystroke EXTENDED_UP{0, 72};

// Every test starts from a fresh emulated PC with the scripted backend.
class PlatformTest : public testing::Test {
protected:
  ScriptedBackend backend;

  void SetUp() override {
    platform_reset();
    platform_set_backend(&backend);
  }
  void TearDown() override { platform_set_backend(nullptr); }

  void script(const std::vector<Keystroke>& keys) {
    backend.script.insert(backend.script.end(), keys.begin(), keys.end());
  }

  // The characters of a screen line from a column on.
  static std::string screen_text(int row, int column, int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
      text += static_cast<char>(console_cell(row, column + i).ch);
    return text;
  }
};
