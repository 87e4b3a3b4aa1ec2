// The instruction sets the processor and its operating system support, as
// Highway's target bits, for the bit kernel's run-time dispatch. This module
// gives Highway's dispatch the two functions it calls (hwy::SupportedTargets
// and hwy::GetChosenTarget), so that the Highway library itself, whose
// loading costs milliseconds, is not linked.
#pragma once

#include <cstdint>

// Every target this processor can run: the portable ones always, a SIMD one
// only when the processor has each instruction-set extension the kernel is
// compiled with for it and the operating system saves the registers it uses.
int64_t cpu_targets_detected();

// From now on the dispatch chooses among `targets` (of those detected)
// alone; 0 lifts the restriction. With no target left it takes the
// portable one.
void cpu_targets_restrict(int64_t targets);
