/*
 * Checks chromosome and gene numbers before touching the records, and counts writes in one shared
 * revision, so a caller can tell by comparing revisions whether a behaviour or used flag may have
 * changed.
 */
#include "engine/chromosome.h"

using chromosome_detail::in_store;
using chromosome_detail::records;

namespace {

// One below the first number, because allocation increments before returning: -1 gives 0, and a
// second call gives 1, already outside the one-chromosome store.
int16_t allocation_count = -1;
uint32_t revision = 0;

bool gene_in_store(int16_t chromosome, int gene) {
  return in_store(chromosome) && gene >= 0 && gene < GENE_COUNT;
}

} // namespace

int16_t chromosome_allocate() { return ++allocation_count; }

void chromosome_reset_store() { allocation_count = -1; }

int16_t chromosome_gene_behaviour(int16_t chromosome, int gene) {
  return gene_in_store(chromosome, gene) ? records[chromosome].behaviour[gene] : 0;
}

void chromosome_set_gene_behaviour(int16_t chromosome, int gene, int16_t code) {
  if (gene_in_store(chromosome, gene)) {
    records[chromosome].behaviour[gene] = code;
    // Counts even when the stored code was already the same, so a new revision need not mean a
    // different rule.
    ++revision;
  }
}

void chromosome_fill_off(int16_t chromosome) {
  if (in_store(chromosome)) {
    for (int16_t& code : records[chromosome].behaviour)
      code = BEHAVIOUR_OFF;
    ++revision;
  }
}

int16_t chromosome_gene_used(int16_t chromosome, int gene) {
  return gene_in_store(chromosome, gene) ? records[chromosome].used[gene] : 0;
}

void chromosome_mark_gene_used(int16_t chromosome, int gene) {
  if (gene_in_store(chromosome, gene)) {
    records[chromosome].used[gene] = 1;
    ++revision;
  }
}

void chromosome_clear_used_genes(int16_t chromosome) {
  if (in_store(chromosome)) {
    for (int16_t& flag : records[chromosome].used)
      flag = 0;
    ++revision;
  }
}

uint32_t chromosome_revision() { return revision; }
