// The chromosome store: the rule as one gene behaviour per neighbourhood
// index, and which genes the evaluate phase has consulted. The store has
// room for one chromosome, number 0, handed out by chromosome_allocate.
#pragma once

#include <cstdint>

constexpr int16_t BEHAVIOUR_ON = 1;
constexpr int16_t BEHAVIOUR_OFF = 2;
constexpr int16_t BEHAVIOUR_KEEP = 3;
constexpr int16_t BEHAVIOUR_FLIP = 4;
// Any other code acts as BEHAVIOUR_OFF.

// Whether a code is one of the four above.
constexpr bool behaviour_is_standard(int16_t code) { return code >= BEHAVIOUR_ON && code <= BEHAVIOUR_FLIP; }

// Whether a cell in this state lives in the next generation under a gene of
// this code. Bitwise rather than short-circuit: under most rules the outcome
// follows no pattern a branch predictor could learn.
constexpr bool behaviour_lives(int16_t code, bool alive) {
  return (code == BEHAVIOUR_ON) | ((code == BEHAVIOUR_KEEP) & alive) | ((code == BEHAVIOUR_FLIP) & !alive);
}

// A gene's number is its neighbourhood's: the sum of the weights of the
// cell's live neighbours.
constexpr int NEIGHBOUR_NW = 128;
constexpr int NEIGHBOUR_N = 64;
constexpr int NEIGHBOUR_NE = 32;
constexpr int NEIGHBOUR_E = 16;
constexpr int NEIGHBOUR_SE = 8;
constexpr int NEIGHBOUR_S = 4;
constexpr int NEIGHBOUR_SW = 2;
constexpr int NEIGHBOUR_W = 1;

constexpr int GENE_COUNT = 256;
constexpr int16_t CHROMOSOME_STORE_SIZE = 1;
// The only chromosome: the program's, whose rule is in force.
constexpr int16_t PROGRAM_CHROMOSOME = 0;

struct Chromosome {
  int16_t behaviour[GENE_COUNT]; // gene behaviour code of each gene
  int16_t used[GENE_COUNT];      // 1 once the evaluate phase consulted the gene
};

// Allocation count + 1, returned: 0 on the first call.
int16_t chromosome_allocate();
// For tests: the count back to its start, so the next allocation gives 0.
void chromosome_reset_store();

// Chromosome numbers outside the store and gene numbers outside 0..255 read
// as 0 (which acts as off) and are not written.
int16_t chromosome_gene_behaviour(int16_t chromosome, int gene);
void chromosome_set_gene_behaviour(int16_t chromosome, int gene, int16_t code);
// All 256 behaviours become BEHAVIOUR_OFF.
void chromosome_fill_off(int16_t chromosome);

int16_t chromosome_gene_used(int16_t chromosome, int gene);
void chromosome_mark_gene_used(int16_t chromosome, int gene);
// All 256 used flags become 0.
void chromosome_clear_used_genes(int16_t chromosome);

// Changes whenever one of the operations above writes a behaviour or a used
// flag; the evaluate phases' own marking leaves it as it is.
uint32_t chromosome_revision();

namespace chromosome_detail {

// The store, and after it one record that stands in for every number outside
// the store: its behaviours stay 0 (acting as off) and its used flags are
// never read. The evaluate phase reads and marks genes here directly.
inline Chromosome records[CHROMOSOME_STORE_SIZE + 1]{};

inline bool in_store(int16_t chromosome) {
  return chromosome >= 0 && chromosome < CHROMOSOME_STORE_SIZE;
}

inline Chromosome& record(int16_t chromosome) {
  return records[in_store(chromosome) ? chromosome : CHROMOSOME_STORE_SIZE];
}

} // namespace chromosome_detail
