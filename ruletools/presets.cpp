/*
 * Fills a chromosome with one of two fixed outer-totalistic rules.
 */
#include "ruletools/presets.h"

#include "ruletools/birth_survival.h"

void rule_preset_conway(int16_t chromosome) { rule_genes_store(chromosome, rule_totalistic_genes("3", "23")); }

// Six counts for birth only, so genes with six live neighbours get BEHAVIOUR_FLIP.
void rule_preset_highlife(int16_t chromosome) { rule_genes_store(chromosome, rule_totalistic_genes("36", "23")); }
