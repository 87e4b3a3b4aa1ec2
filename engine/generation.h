// The orders in which the run loop and the starting-pattern set-up drive the
// engine.
#pragma once

#include <cstdint>

// One generation on the engine in use (engine_select.h). Returns the apply
// phase's count. Afterwards the update list holds the next generation's
// decisions.
uint16_t generation_step(int16_t chromosome);
// One generation on the activity lists: the candidate list filled by the
// apply phase, then the update list refilled by the evaluate phase.
uint16_t list_generation_step(int16_t chromosome);

// Before a starting pattern is seeded: lists emptied, grid and used genes
// cleared, a new update list open for grid_schedule_update, the candidate
// list rewound. The seeding caller closes the update list
// (list_set_list_end (UPDATE_LIST)) when done.
void generation_begin_seeding(int16_t chromosome);
