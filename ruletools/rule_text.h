// Rules written as text: birth/survival ("B3/S23", "b36s23", the older
// "23/3" that lists survival first), isotropic non-totalistic letters
// ("B2-a/S12") and 512-entry MAP tables ("MAP" and 86 base64 characters).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ruletools/birth_survival.h"

// Whether the text, leading blanks aside, begins the way rule text does:
// "B", "S" (either case), a digit, "/" or "MAP".
bool rule_text_recognised(std::string_view text);

// Reads the whole text (blanks at either end and a ":" grid suffix aside)
// as one rule. On failure `problem` says why in a few words and `genes` is
// left alone. A rule that gives birth with no live neighbour cannot be
// held by genes, which a dead cell consults only when a neighbour lives.
bool rule_text_read(std::string_view text, RuleGenes& genes, std::string& problem);

// What the genes do: born where the code is on or flip, survives where it
// is on or keep (any other code acts as off). Gene 0 never gives birth.
NeighbourhoodSet rule_births(const RuleGenes& genes);
NeighbourhoodSet rule_survivals(const RuleGenes& genes);

// Whether births and survivals depend only on the number of live
// neighbours.
bool rule_is_totalistic(const RuleGenes& genes);

// The rule in birth/survival notation, with letters where a number of
// neighbours is only partly listed ("B3/S23", "B2-a/S12"); none when the
// rule is not the same under rotation and reflection.
std::optional<std::string> rule_text_isotropic(const RuleGenes& genes);

// The rule as a MAP table: every rule has one.
std::string rule_text_map(const RuleGenes& genes);

// The shortest text of the rule: birth/survival where it can, else MAP.
std::string rule_text(const RuleGenes& genes);
