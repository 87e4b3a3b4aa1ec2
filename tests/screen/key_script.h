// Runs a piece of the program on a backend that types a fixed list of
// keystrokes, one each time the program finds the keyboard queue empty, and
// ends the program with status 3 once the list is used up.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/keyboard.h"

constexpr Keystroke KEYSTROKE_ENTER{13, 28};
constexpr Keystroke KEYSTROKE_UP{0, 72};
constexpr Keystroke KEYSTROKE_DOWN{0, 80};
constexpr Keystroke KEYSTROKE_LEFT{0, 75};
constexpr Keystroke KEYSTROKE_END{0, 79};
constexpr Keystroke KEYSTROKE_F1{0, 59};
constexpr Keystroke KEYSTROKE_ESC{27, 1};

class KeyScript : public Backend {
public:
  std::deque<Keystroke> keys;

  void poll(bool queue_empty, bool) override {
    if (queue_empty)
      type_next();
  }
  void wait_for_key() override { type_next(); }
  void finish(int) override {}

private:
  void type_next() {
    if (keys.empty())
      dos_exit(3);
    keyboard_push(keys.front());
    keys.pop_front();
  }
};

class ScriptedTest : public testing::Test {
protected:
  KeyScript backend;

  void SetUp() override { platform_reset(); }

  // The program's exit status, 0 when body returns.
  int run(std::initializer_list<Keystroke> keys, std::function<void()> body) {
    backend.keys.assign(keys);
    current_body() = std::move(body);
    return platform_run(backend, [] { current_body()(); });
  }

private:
  static std::function<void()>& current_body() {
    static std::function<void()> body;
    return body;
  }
};
