// The run screen: its labels, the generation and cell counters, and the
// loop that computes generations under the arrow keys and Escape.
#pragma once

#include <cstdint>

// A new starting pattern of seeded_count cells: the next run starts at
// generation 0.
void run_screen_new_pattern(uint16_t seeded_count);
// Entering the main menu halts the automaton; the next run screen waits.
void run_screen_halt();
// Writes the labels on the graphics screen and runs until Escape.
void run_screen(int16_t chromosome);

// The number of the generation that the next run computes first.
int32_t run_screen_generation();
