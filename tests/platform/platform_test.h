// Every platform test starts from a fresh emulated PC with a scripted
// backend.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bios_keys.h"
#include "platform/console.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_backend.h"

constexpr Keystroke EXTENDED_UP = bios_key::UP;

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
};
