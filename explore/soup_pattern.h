// A rule's first soup as a Life 1.05 pattern file that TESSORA loads to
// the generation 0 the run started from, with the rule told in its
// description, so that the soup can be watched again on the run screen.
#pragma once

#include <cstdint>
#include <string>

#include "explore/rule_trial.h"

std::string soup_pattern_text(const RuleGenes& genes, const TrialSettings& settings, uint64_t rule_seed,
                              const std::string& label);
