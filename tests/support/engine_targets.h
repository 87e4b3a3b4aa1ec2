// Runs a test body once for each instruction set the bit kernel was
// compiled for and this processor has, up to the cap the environment set,
// the portable one included, with the kernel dispatching to that one alone.
#pragma once

#include <cstdint>
#include <functional>

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include "engine/bit_kernel.h"
#include "engine/cpu_targets.h"

inline int for_each_kernel_target(const std::function<void()>& body) {
  int ran = 0;
  const int64_t targets = bit_kernel_compiled_targets() & cpu_targets_allowed();
  for (int64_t left = targets; left != 0; left &= left - 1) {
    const int64_t target = left & -left;
    cpu_targets_restrict(target);
    SCOPED_TRACE(hwy::TargetName(target));
    EXPECT_STREQ(bit_kernel_target_name(), hwy::TargetName(target));
    body();
    ++ran;
    if (testing::Test::HasFatalFailure())
      break;
  }
  cpu_targets_restrict(0);
  return ran;
}
