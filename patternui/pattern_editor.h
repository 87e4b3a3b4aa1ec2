// Drawing a starting pattern by hand.
#pragma once

#include <cstdint>

// Returns the number of live cells drawn, each seeded into the update list.
int16_t user_if_input_pattern();
