#include "engine/cpu_targets.h"

#include <hwy/targets.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#if HWY_ARCH_X86
#include <cpuid.h>
#endif

namespace {

constexpr int64_t PORTABLE = HWY_SCALAR | HWY_EMU128;

#if HWY_ARCH_X86

// Leaf 1, ecx.
constexpr uint32_t PCLMUL = 1u << 1, SSSE3 = 1u << 9, FMA = 1u << 12, SSE41 = 1u << 19, SSE42 = 1u << 20,
                   POPCNT = 1u << 23, AES = 1u << 25, OSXSAVE = 1u << 27, AVX = 1u << 28, F16C = 1u << 29;
// Leaf 1, edx.
constexpr uint32_t SSE2 = 1u << 26;
// Leaf 7, subleaf 0, ebx.
constexpr uint32_t BMI1 = 1u << 3, AVX2 = 1u << 5, BMI2 = 1u << 8, AVX512F = 1u << 16, AVX512DQ = 1u << 17,
                   AVX512BW = 1u << 30, AVX512VL = 1u << 31;
// Leaf 7, subleaf 0, ecx.
constexpr uint32_t VBMI = 1u << 1, VBMI2 = 1u << 6, VAES = 1u << 9, VPCLMULQDQ = 1u << 10, VNNI = 1u << 11,
                   BITALG = 1u << 12, VPOPCNTDQ = 1u << 14;
// The register state the operating system saves (XCR0).
constexpr uint64_t XCR0_SSE = 1u << 1, XCR0_AVX = 1u << 2, XCR0_AVX512 = 7u << 5;

// What the kernel's code for each target is compiled to use: each target's
// instruction-set extensions include the previous one's. SSE4's include
// POPCNT, which the compiler takes SSE4.2 to imply. Every 64-bit operating
// system saves the SSE registers; the wider ones are checked in XCR0.
// AVX3_DL's are AVX-512's later extensions, less the VEX-coded VNNI that
// its compiler options name too: like Highway's own detection, this does
// not ask for it, as no code here has a dot product to use it for.
struct Target {
  int64_t bit;
  uint32_t leaf1_ecx, leaf7_ebx, leaf7_ecx;
  uint64_t xcr0;
};
constexpr uint32_t SSE4_ECX = SSSE3 | SSE41 | SSE42 | POPCNT | PCLMUL | AES;
constexpr uint32_t AVX2_ECX = SSE4_ECX | OSXSAVE | AVX | FMA | F16C;
constexpr uint32_t AVX2_EBX = AVX2 | BMI1 | BMI2;
constexpr uint32_t AVX3_EBX = AVX2_EBX | AVX512F | AVX512DQ | AVX512BW | AVX512VL;
constexpr uint64_t AVX3_XCR0 = XCR0_SSE | XCR0_AVX | XCR0_AVX512;
constexpr Target TARGETS[] = {
    {HWY_SSSE3, SSSE3, 0, 0, 0},
    {HWY_SSE4, SSE4_ECX, 0, 0, 0},
    {HWY_AVX2, AVX2_ECX, AVX2_EBX, 0, XCR0_SSE | XCR0_AVX},
    {HWY_AVX3, AVX2_ECX, AVX3_EBX, 0, AVX3_XCR0},
    {HWY_AVX3_DL, AVX2_ECX, AVX3_EBX, VBMI | VBMI2 | VAES | VPCLMULQDQ | VNNI | BITALG | VPOPCNTDQ, AVX3_XCR0},
};

// Only to be read when the processor reports OSXSAVE.
uint64_t saved_state() {
  uint32_t low, high;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return uint64_t{high} << 32 | low;
}

// Each leaf is read once: in a virtual machine every read is a trip to the
// hypervisor.
int64_t detect() {
  const unsigned leaves = __get_cpuid_max(0, nullptr);
  unsigned eax, ebx, leaf1_ecx = 0, leaf1_edx = 0, leaf7_ebx = 0, leaf7_ecx = 0, unused;
  if (leaves < 1)
    return PORTABLE;
  __cpuid(1, eax, ebx, leaf1_ecx, leaf1_edx);
  if ((leaf1_edx & SSE2) == 0)
    return PORTABLE;
  if (leaves >= 7)
    __cpuid_count(7, 0, eax, leaf7_ebx, leaf7_ecx, unused);
  const uint64_t xcr0 = (leaf1_ecx & OSXSAVE) != 0 ? saved_state() : 0;
  int64_t targets = PORTABLE;
  for (const Target& target : TARGETS)
    if ((leaf1_ecx & target.leaf1_ecx) == target.leaf1_ecx && (leaf7_ebx & target.leaf7_ebx) == target.leaf7_ebx &&
        (leaf7_ecx & target.leaf7_ecx) == target.leaf7_ecx && (xcr0 & target.xcr0) == target.xcr0)
      targets |= target.bit;
  return targets;
}

#else

// Elsewhere only the portable targets are claimed.
int64_t detect() { return PORTABLE; }

#endif

std::atomic<int64_t> restriction{0};

struct Named {
  int64_t target;
  const char* name;
};
constexpr Named NAMES[] = {{HWY_AVX3_DL, "AVX3_DL"}, {HWY_AVX3, "AVX3"},     {HWY_AVX2, "AVX2"},    {HWY_SSE4, "SSE4"},
                           {HWY_SSSE3, "SSSE3"},     {HWY_EMU128, "EMU128"}, {HWY_SCALAR, "SCALAR"}};

// An empty variable is taken as none set.
int64_t cap_from_environment() {
  const char* const name = std::getenv(CPU_TARGETS_CAP_VARIABLE);
  if (name == nullptr || *name == '\0')
    return ~int64_t{0};
  if (const std::optional<int64_t> cap = cpu_targets_up_to(name))
    return *cap;
  std::fprintf(stderr, "%s: unknown instruction set \"", CPU_TARGETS_CAP_VARIABLE);
  for (const char* c = name; *c != '\0'; ++c)
    if (std::isprint(static_cast<unsigned char>(*c)))
      std::fputc(*c, stderr);
    else
      std::fprintf(stderr, "\\x%02x", static_cast<unsigned char>(*c));
  std::fprintf(stderr, "\" (AVX3_DL, AVX3, AVX2, SSE4, SSSE3, EMU128 or SCALAR)\n");
  std::exit(2);
}

int64_t cap() {
  static const int64_t cap = cap_from_environment();
  return cap;
}

// Read at start-up, so that a bad name stops the program before it does
// anything.
[[maybe_unused]] const int64_t cap_at_start = cap();

} // namespace

std::optional<int64_t> cpu_targets_up_to(std::string_view name) {
  // Highway numbers its targets from the best: the ones below a target
  // are the higher bits. A build has one portable target or both (GCC
  // before 12.3 miscompiles EMU128): each stands for the other.
  for (const Named& named : NAMES)
    if (name == named.name)
      return ~(named.target - 1) | ((named.target & PORTABLE) != 0 ? PORTABLE : 0);
  return std::nullopt;
}

int64_t cpu_targets_allowed() { return cpu_targets_detected() & cap(); }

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
  const int64_t allowed = cpu_targets_allowed(), only = restriction.load();
  if (only == 0)
    return allowed;
  const int64_t left = allowed & only;
  return left != 0 ? left : HWY_STATIC_TARGET;
}

ChosenTarget& GetChosenTarget() {
  static ChosenTarget chosen;
  return chosen;
}

} // namespace hwy
