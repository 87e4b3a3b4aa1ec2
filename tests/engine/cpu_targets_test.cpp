// The instruction sets found for the kernel's dispatch, against the flags
// Linux reports in /proc/cpuinfo (which it clears for register state it
// does not save), and the restriction the suite runs each target under.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include "engine/bit_kernel.h"
#include "engine/cpu_targets.h"

namespace {

// Returns the flags of the first processor listed. The set is empty if the file cannot be read or
// has no such line, as on other architectures, and the test then skips.
std::set<std::string> cpuinfo_flags() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    // The key must open the line, so a "vmx flags" line is passed over.
    if (line.rfind("flags", 0) != 0)
      continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    std::set<std::string> flags;
    for (std::string flag; words >> flag;)
      flags.insert(flag);
    return flags;
  }
  return {};
}

// A target bit and the processor flags that must all be present for it.
struct Expected {
  int64_t target;
  std::vector<std::string> flags;
};

// Each list holds only what its level adds to the one before; joined() puts the levels together
// again for a case.
const std::vector<std::string> SSE4 = {"ssse3", "sse4_1", "sse4_2", "popcnt", "pclmulqdq", "aes"};
const std::vector<std::string> AVX2 = {"avx", "avx2", "fma", "f16c", "bmi1", "bmi2"};
const std::vector<std::string> AVX3 = {"avx512f", "avx512dq", "avx512bw", "avx512vl"};
const std::vector<std::string> AVX3_DL = {"avx512vbmi",  "avx512_vbmi2",  "vaes",           "vpclmulqdq",
                                          "avx512_vnni", "avx512_bitalg", "avx512_vpopcntdq"};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(CpuTargetsTest, ATargetIsFoundExactlyWhenTheProcessorHasAllItNeeds) {
  const std::set<std::string> flags = cpuinfo_flags();
  if (flags.empty() || !HWY_ARCH_X86)
    GTEST_SKIP() << "no x86 processor flags to compare with";
  const Expected cases[] = {
      {HWY_SSSE3, {"ssse3"}},
      {HWY_SSE4, SSE4},
      {HWY_AVX2, joined({SSE4, AVX2})},
      {HWY_AVX3, joined({SSE4, AVX2, AVX3})},
      {HWY_AVX3_DL, joined({SSE4, AVX2, AVX3, AVX3_DL})},
  };
  const int64_t detected = cpu_targets_detected();
  for (const Expected& expected : cases) {
    bool all = true;
    for (const std::string& flag : expected.flags)
      all = all && flags.count(flag) != 0;
    // Compared both ways: a target found without its flags fails just as one missed despite them.
    EXPECT_EQ((detected & expected.target) != 0, all) << hwy::TargetName(expected.target);
  }
  // These two need no special instructions, so they are found on every processor.
  EXPECT_EQ(detected & (HWY_SCALAR | HWY_EMU128), HWY_SCALAR | HWY_EMU128);
}

TEST(CpuTargetsTest, TheDispatchChoosesAmongTheRestrictedTargetsOnly) {
  const int64_t allowed = cpu_targets_allowed();
  for (int64_t left = allowed & bit_kernel_compiled_targets(); left != 0; left &= left - 1) {
    const int64_t target = left & -left;
    cpu_targets_restrict(target);
    EXPECT_EQ(hwy::SupportedTargets(), target);
    EXPECT_STREQ(bit_kernel_target_name(), hwy::TargetName(target));
  }
  // A target the processor lacks leaves the portable one.
  cpu_targets_restrict(HWY_ARCH_X86 ? HWY_SVE : HWY_AVX2);
  EXPECT_EQ(hwy::SupportedTargets(), HWY_STATIC_TARGET);
  cpu_targets_restrict(0);
  EXPECT_EQ(hwy::SupportedTargets(), allowed);
  // With every target allowed, the best compiled one runs.
  const int64_t compiled = allowed & bit_kernel_compiled_targets();
  EXPECT_STREQ(bit_kernel_target_name(), hwy::TargetName(compiled & -compiled));
}

// The best target compiled and allowed that is not above `name`.
std::string best_up_to(const std::string& name) {
  const std::optional<int64_t> cap = cpu_targets_up_to(name);
  if (!cap)
    return "";
  const int64_t left = *cap & cpu_targets_allowed() & bit_kernel_compiled_targets();
  return hwy::TargetName(left & -left);
}

const char* const CAP_NAMES[] = {"AVX3_DL", "AVX3", "AVX2", "SSE4", "SSSE3", "EMU128", "SCALAR"};
const int64_t CAP_TARGETS[] = {HWY_AVX3_DL, HWY_AVX3, HWY_AVX2, HWY_SSE4, HWY_SSSE3, HWY_EMU128, HWY_SCALAR};

TEST(CpuTargetsTest, ACapNamesATargetAndAllowsThoseBelowIt) {
  // Each name allows its own target and the ones after it in the list,
  // never one before it; the two portable ones (the last two) allow each
  // other, as a build may have either alone.
  const size_t portable = std::size(CAP_NAMES) - 2;
  for (size_t i = 0; i < std::size(CAP_NAMES); ++i) {
    const std::optional<int64_t> cap = cpu_targets_up_to(CAP_NAMES[i]);
    ASSERT_TRUE(cap) << CAP_NAMES[i];
    for (size_t j = 0; j < std::size(CAP_NAMES); ++j)
      EXPECT_EQ((*cap & CAP_TARGETS[j]) != 0, j >= std::min(i, portable)) << CAP_NAMES[i] << " allows " << CAP_NAMES[j];
    // Capped there, the dispatch runs the best target left.
    cpu_targets_restrict(*cap);
    EXPECT_STREQ(bit_kernel_target_name(), best_up_to(CAP_NAMES[i]).c_str()) << CAP_NAMES[i];
  }
  cpu_targets_restrict(0);
  for (const char* bad : {"", "avx2", "AVX512", "SSE2", "AVX2 ", "NEON"})
    EXPECT_FALSE(cpu_targets_up_to(bad)) << bad;
}

// The ctest runs this once under each name (TESSORA_SIMD_EXPECTED tells it
// which); in a run of its own it checks the cap of its environment, if any.
TEST(CpuTargetsTest, TheCapOfTheEnvironmentIsInForceFromTheStart) {
  const char* const name = std::getenv(CPU_TARGETS_CAP_VARIABLE);
  const char* const expected = std::getenv("TESSORA_SIMD_EXPECTED");
  if (expected != nullptr) {
    ASSERT_STREQ(name, expected);
  }
  if (name == nullptr || *name == '\0')
    GTEST_SKIP() << "no cap set";
  EXPECT_STREQ(bit_kernel_target_name(), best_up_to(name).c_str());
  EXPECT_EQ(cpu_targets_allowed() & ~*cpu_targets_up_to(name), 0);
}

} // namespace
