/*
 * Routes each generation to the engine in use and fixes the order in which the list engine's
 * phases fill, close and rewind the lists.
 */
#include "engine/generation.h"

#include "engine/bit_generation.h"
#include "engine/chromosome.h"
#include "engine/engine_select.h"
#include "engine/grid.h"
#include "engine/lists.h"

uint16_t generation_step(int16_t chromosome) {
  return engine_in_use() == EngineKind::BITS ? bit_generation_step(chromosome) : list_generation_step(chromosome);
}

uint16_t list_generation_step(int16_t chromosome) {
  list_start_new_list(CANDIDATE_LIST);
  list_reset_list_index(UPDATE_LIST);
  uint16_t count = grid_apply_updates();
  // Must come before the rewind below: the end is copied from the index, so after rewinding it
  // would be 0 and no candidate would be evaluated.
  list_set_list_end(CANDIDATE_LIST);
  list_start_new_list(UPDATE_LIST);
  list_reset_list_index(CANDIDATE_LIST);
  grid_evaluate_candidates(chromosome);
  list_set_list_end(UPDATE_LIST);
  return count;
}

void generation_begin_seeding(int16_t chromosome) {
  list_clear_all();
  grid_clear();
  chromosome_clear_used_genes(chromosome);
  list_start_new_list(UPDATE_LIST);
  list_reset_list_index(CANDIDATE_LIST);
}
