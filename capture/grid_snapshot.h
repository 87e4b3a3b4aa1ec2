// Snapshots of the grid as Life 1.05 pattern files in the patterns
// directory, which the pattern loader reads back cell for cell.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ruletools/rule_text.h" // RuleGenes

// The live cells of the grid as the text of a Life 1.05 file: its header,
// a "#D" line for each description line, then the cells round their
// bounding box. The box is one "#P" block when it is narrower than the
// loader's line pieces (it reads a longer line as several rows), else
// side-by-side blocks of that width.
std::string snapshot_life_text(const std::vector<std::string>& description);
// The same of any grid of GRID_ROWS x GRID_COLS cells.
using CellAlive = std::function<bool(int row, int col)>;
std::string snapshot_life_text(const std::vector<std::string>& description, const CellAlive& alive);

// The description of a snapshot: the generation and the rule as text
// (birth/survival, isotropic letters or a MAP table); a rule holding a code
// that is not on, off, keep or flip as its 256 gene codes, two hexadecimal
// digits each (a rule file's bytes), in lines short enough for the
// loader's line pieces.
std::vector<std::string> snapshot_description(int32_t generation, int16_t chromosome);
// The lines of such a description that tell the rule.
std::vector<std::string> snapshot_rule_description(const RuleGenes& genes);

// Writes the text as patterns/SNAPNNNN.LIF under the first free number: the
// file appears whole or not at all, and never replaces one that exists.
// Returns false with the reason in why.
bool snapshot_save(const std::string& text, std::string& name, std::string& why);
