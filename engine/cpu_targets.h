// The instruction sets the processor and its operating system support, as
// Highway's target bits, for the bit kernel's run-time dispatch. This module
// gives Highway's dispatch the two functions it calls (hwy::SupportedTargets
// and hwy::GetChosenTarget), so that the Highway library itself, whose
// loading costs milliseconds, is not linked.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The targets a cap named as Highway names a target (AVX3_DL, AVX3, AVX2,
// SSE4, SSSE3, EMU128 or SCALAR) allows: that one and every one below it
// (either portable one allows both); nothing for any other name.
std::optional<int64_t> cpu_targets_up_to(std::string_view name);

// The environment's TESSORA_SIMD is read at start-up, before main: the
// dispatch then chooses among the targets up to the one it names. An
// unknown name ends the program with a one-line message and status 2.
constexpr const char* CPU_TARGETS_CAP_VARIABLE = "TESSORA_SIMD";

// Every target this processor can run: the portable ones always, a SIMD one
// only when the processor has each instruction-set extension the kernel is
// compiled with for it and the operating system saves the registers it uses.
int64_t cpu_targets_detected();
// Those the cap leaves: all detected when none is set.
int64_t cpu_targets_allowed();

// From now on the dispatch chooses among `targets` (of those allowed)
// alone; 0 lifts the restriction. With no target left it takes the
// portable one.
void cpu_targets_restrict(int64_t targets);
