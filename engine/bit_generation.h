// The program's bit engine: the generation sequence run on it, over the
// module's cell grid, lists, view and frame. The first generation after
// the lists changed hands (a new starting pattern, say) runs on the lists,
// and the bit engine takes its result over.
#pragma once

#include <cstdint>

uint16_t bit_generation_step(int16_t chromosome);
