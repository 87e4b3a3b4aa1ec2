// rules.csv: a header, then one line per rule in rule-number order. Each
// line gives the rule as a MAP string and, when it is the same under
// rotation and reflection, in birth/survival notation (with isotropic
// letters where it needs them); README lists the columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "explore/families.h"
#include "explore/rule_trial.h"

extern const char* const RESULTS_HEADER; // ends in a line feed

// The line of rule `index` (ending in a line feed).
std::string results_line(uint64_t index, uint64_t rule_seed, const RuleGenes& genes, const TrialResult& result);

// The rule number and score of a line results_line wrote (without its line
// feed); false for any other text.
bool results_line_read(std::string_view line, uint64_t& index, double& score);
// The MAP column of such a line.
std::string_view results_line_map(std::string_view line);
