// Runs a piece of the program in process on the headless backend, its keys
// from a key script, and returns the program's exit status: 0 when the entry
// returns, HEADLESS_KEYS_EXHAUSTED when it waited for a key after the last.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/front/backend.h"
#include "platform/headless/headless_backend.h"

inline std::vector<ScriptStep> parse_keys(const std::string& keys) {
  std::vector<ScriptStep> steps;
  const auto error = key_script_parse(keys, KeyScriptComments::NONE, steps);
  EXPECT_FALSE(error.has_value()) << keys << ": " << error.value_or("");
  return steps;
}

inline int run_headless(void (*entry)(), const std::string& keys) {
  HeadlessBackend backend(parse_keys(keys), DumpPaths{});
  return platform_run(backend, entry);
}
