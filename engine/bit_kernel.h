// The per-word work of the bit-parallel engine, compiled for every
// instruction set Highway can target here and chosen at run time for the
// processor at hand: the gene numbers and decisions of 64 cells, and the
// drawing of 64 cells into consecutive frame bytes.
#pragma once

#include <cstdint>

// Bit i of each word is the cell of column 64k + i of one word's row.
// `neighbours` holds, in this order, the words of the NW, N, NE, E, SE, S,
// SW and W neighbours of the 64 cells. `decisions` is the rule as 512 bits,
// bit (self * 256 + gene): whether a cell in state `self` with that gene
// lives next. Returns the decision of every cell; stores each cell's gene
// number in genes[i].
uint64_t bit_kernel_decide(const uint64_t neighbours[8], uint64_t self, const uint8_t decisions[64],
                           uint8_t genes[64]);

// pixels[i] becomes 31 where bit i of `alive` is set and 1 where it is not,
// for each bit i set in `drawn`; the other 64 - n bytes keep their value.
void bit_kernel_draw(uint8_t pixels[64], uint64_t drawn, uint64_t alive);

// The bits of 64 cell bytes: planes[0] their CELL_ALIVE bits, planes[1]
// CELL_NEXT, planes[2] CELL_HAS_LIVED. False when any byte has another bit
// set.
bool bit_kernel_pack(const uint8_t cells[64], uint64_t planes[3]);

// The Highway targets compiled into the kernel (a mask of HWY_* bits), and
// the name of the one the next call will use.
int64_t bit_kernel_compiled_targets();
const char* bit_kernel_target_name();
