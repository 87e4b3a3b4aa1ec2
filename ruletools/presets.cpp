#include "ruletools/presets.h"

#include "engine/chromosome.h"
#include "ruletools/neighbours.h"

namespace {

// Both presets are totalistic: births on three neighbours, survival on two
// or three; `flip_count`, when not -1, is a neighbour count whose gene flips
// the cell.
void fill_totalistic(int16_t chromosome, int16_t flip_count) {
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    const int16_t n = rule_live_neighbours(gene);
    int16_t code = BEHAVIOUR_OFF;
    if (n == 3)
      code = BEHAVIOUR_ON;
    else if (n == 2)
      code = BEHAVIOUR_KEEP;
    else if (n == flip_count)
      code = BEHAVIOUR_FLIP;
    chromosome_set_gene_behaviour(chromosome, gene, code);
  }
}

} // namespace

void rule_preset_conway(int16_t chromosome) { fill_totalistic(chromosome, -1); }

// Flipping on six neighbours makes a dead cell born and a live one die:
// B36/S23.
void rule_preset_highlife(int16_t chromosome) { fill_totalistic(chromosome, 6); }
