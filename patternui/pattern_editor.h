// Drawing a starting pattern by hand.
#pragma once

#include <cstdint>

// Returns the number of live cells drawn, each seeded into the update list.
// The caller reads the 16 bits as unsigned: the normal view has room for
// more than 32,767 of them.
int16_t user_if_input_pattern();
