// Birth/survival rules as genes: a dead cell is born, and a live cell
// survives, on sets of neighbourhoods (for an outer-totalistic rule, every
// neighbourhood with one of the listed numbers of live neighbours).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "engine/chromosome.h"

// One flag per neighbourhood index, that is per gene.
using NeighbourhoodSet = std::bitset<GENE_COUNT>;
// A whole rule, one behaviour code per gene, in gene order.
using RuleGenes = std::array<int16_t, GENE_COUNT>;

// Every neighbourhood whose number of live neighbours is one of the digits
// 0..8 of `counts` ("23" for two or three); other characters stand for none.
NeighbourhoodSet rule_counts(const char* counts);

// Born and survives: on; born only: flip; survives only: keep; neither: off.
RuleGenes rule_birth_survival_genes(const NeighbourhoodSet& born, const NeighbourhoodSet& survives);

// The outer-totalistic rule B<born>/S<survives>, counts as rule_counts reads
// them.
RuleGenes rule_totalistic_genes(const char* born, const char* survives);

// Stores all 256 genes in the chromosome; its used flags stay as they are.
void rule_genes_store(int16_t chromosome, const RuleGenes& genes);
