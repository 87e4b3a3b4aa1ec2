// The orders in which the run loop and the starting-pattern set-up drive the
// engine.
#pragma once

#include <cstdint>

// One generation on the engine in use (engine_select.h). Returns the apply
// phase's count. Afterwards the update list holds the next generation's
// decisions.
uint16_t generation_step(int16_t chromosome);
// The display went from version `from` to version `to` (platform/frame.h)
// by drawing that wrote no pixel of a grid cell: the engine may go on
// counting on the frame to hold the cells as its last generation drew them.
void generation_display_beside_grid(uint32_t from, uint32_t to);
// One generation on the activity lists: the candidate list filled by the
// apply phase, then the update list refilled by the evaluate phase.
uint16_t list_generation_step(int16_t chromosome);

// Before a starting pattern is seeded: lists emptied, grid and used genes
// cleared, a new update list open for grid_schedule_update, the candidate
// list rewound. The seeding caller closes the update list
// (list_set_list_end (UPDATE_LIST)) when done.
void generation_begin_seeding(int16_t chromosome);
