// Runs a piece of the program on a backend that types a fixed list of
// keystrokes, one each time the program finds the keyboard queue empty, and
// ends the program with status 3 once the list is used up.
#pragma once

#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>

#include "platform/bios_keys.h"
#include "tests/support/scripted_backend.h"

constexpr Keystroke KEYSTROKE_ENTER = bios_key::ENTER;
constexpr Keystroke KEYSTROKE_UP = bios_key::UP;
constexpr Keystroke KEYSTROKE_DOWN = bios_key::DOWN;
constexpr Keystroke KEYSTROKE_LEFT = bios_key::LEFT;
constexpr Keystroke KEYSTROKE_END = bios_key::END;
constexpr Keystroke KEYSTROKE_F1 = bios_function_key(1);
constexpr Keystroke KEYSTROKE_ESC = bios_key::ESC;

class ScriptedTest : public testing::Test {
protected:
  PollingScriptedBackend backend;

  void SetUp() override { platform_reset(); }

  // The program's exit status, 0 when body returns.
  int run(std::initializer_list<Keystroke> keys, std::function<void()> body) {
    backend.script.assign(keys);
    current_body() = std::move(body);
    return platform_run(backend, [] { current_body()(); });
  }

private:
  static std::function<void()>& current_body() {
    static std::function<void()> body;
    return body;
  }
};
