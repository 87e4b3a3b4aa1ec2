#include "engine/cpu_targets.h"

#include <hwy/targets.h>

#include <atomic>

#if HWY_ARCH_X86
#include <cpuid.h>
#endif

namespace {

constexpr int64_t PORTABLE = HWY_SCALAR | HWY_EMU128;

#if HWY_ARCH_X86

// One register of a processor feature leaf, and the bits a target needs
// set in it.
struct Needed {
  unsigned leaf, subleaf;
  int reg; // 0 eax, 1 ebx, 2 ecx, 3 edx
  uint32_t bits;
};

constexpr int EBX = 1, ECX = 2, EDX = 3;

// Leaf 1.
constexpr uint32_t SSE2 = 1u << 26;                      // edx
constexpr uint32_t PCLMUL = 1u << 1, SSSE3 = 1u << 9, FMA = 1u << 12, SSE41 = 1u << 19,
                   SSE42 = 1u << 20, POPCNT = 1u << 23, AES = 1u << 25, OSXSAVE = 1u << 27,
                   AVX = 1u << 28, F16C = 1u << 29;      // ecx
// Leaf 7, subleaf 0, ebx.
constexpr uint32_t BMI1 = 1u << 3, AVX2 = 1u << 5, BMI2 = 1u << 8, AVX512F = 1u << 16,
                   AVX512DQ = 1u << 17, AVX512BW = 1u << 30, AVX512VL = 1u << 31;
// The register state the operating system saves (XCR0).
constexpr uint64_t XCR0_SSE = 1u << 1, XCR0_AVX = 1u << 2, XCR0_AVX512 = 7u << 5;

// What the kernel's code for each target is compiled to use: each target's
// instruction-set extensions include the previous one's. SSE4's include
// POPCNT, which the compiler takes SSE4.2 to imply. AVX3_DL is never
// compiled into the kernel, so it is never reported.
struct Target {
  int64_t bit;
  Needed leaf1_ecx, leaf7_ebx;
  uint64_t xcr0;
};
constexpr uint32_t SSE4_ECX = SSSE3 | SSE41 | SSE42 | POPCNT | PCLMUL | AES;
constexpr uint32_t AVX2_ECX = SSE4_ECX | OSXSAVE | AVX | FMA | F16C;
constexpr uint32_t AVX2_EBX = AVX2 | BMI1 | BMI2;
constexpr Target TARGETS[] = {
    {HWY_SSSE3, {1, 0, ECX, SSSE3}, {7, 0, EBX, 0}, 0},
    {HWY_SSE4, {1, 0, ECX, SSE4_ECX}, {7, 0, EBX, 0}, 0},
    {HWY_AVX2, {1, 0, ECX, AVX2_ECX}, {7, 0, EBX, AVX2_EBX}, XCR0_SSE | XCR0_AVX},
    {HWY_AVX3,
     {1, 0, ECX, AVX2_ECX},
     {7, 0, EBX, AVX2_EBX | AVX512F | AVX512DQ | AVX512BW | AVX512VL},
     XCR0_SSE | XCR0_AVX | XCR0_AVX512},
};

bool has(const Needed& needed) {
  if (needed.bits == 0)
    return true;
  unsigned regs[4] = {};
  if (__get_cpuid_count(needed.leaf, needed.subleaf, &regs[0], &regs[1], &regs[2], &regs[3]) == 0)
    return false;
  return (regs[needed.reg] & needed.bits) == needed.bits;
}

// Only to be read when the processor reports OSXSAVE.
uint64_t saved_state() {
  uint32_t low, high;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return uint64_t{high} << 32 | low;
}

int64_t detect() {
  // Every x86-64 processor has SSE2, and every operating system for one
  // saves its registers; the check covers 32-bit builds.
  if (!has({1, 0, EDX, SSE2}))
    return PORTABLE;
  int64_t targets = PORTABLE;
  for (const Target& target : TARGETS) {
    if (!has(target.leaf1_ecx) || !has(target.leaf7_ebx))
      continue;
    if (target.xcr0 != 0 && (saved_state() & target.xcr0) != target.xcr0)
      continue;
    targets |= target.bit;
  }
  return targets;
}

#else

// Elsewhere only the portable targets are claimed.
int64_t detect() { return PORTABLE; }

#endif

std::atomic<int64_t> restriction{0};

} // namespace

int64_t cpu_targets_detected() {
  static const int64_t detected = detect();
  return detected;
}

void cpu_targets_restrict(int64_t targets) {
  restriction.store(targets);
  hwy::GetChosenTarget().Update(hwy::SupportedTargets());
}

// The two calls of Highway's dispatch, as its interface describes them.
namespace hwy {

int64_t SupportedTargets() {
  const int64_t detected = cpu_targets_detected(), only = restriction.load();
  if (only == 0)
    return detected;
  const int64_t left = detected & only;
  return left != 0 ? left : HWY_STATIC_TARGET;
}

ChosenTarget& GetChosenTarget() {
  static ChosenTarget chosen;
  return chosen;
}

} // namespace hwy
