// The families of rules an exploration draws from, and rule number i of a
// run: its genes come from the rule's own seed alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ruletools/birth_survival.h"

enum class FamilyKind {
  RANDOM,     // every gene on, off, keep or flip, equally likely
  ISOTROPIC,  // the same, one draw per class of neighbourhoods equal under rotation and reflection
  TOTALISTIC, // births and survivals on random numbers of live neighbours (outer-totalistic)
  MUTATE,     // a base rule with one to MUTATE_MAX_GENES genes changed
};

constexpr int MUTATE_MAX_GENES = 4;

// The families by the names --family gives them; MUTATE is "mutate:" and the
// path of its base rule.
struct FamilyName {
  FamilyKind kind;
  const char* name;
};
constexpr FamilyName FAMILY_NAMES[] = {
    {FamilyKind::RANDOM, "random"}, {FamilyKind::ISOTROPIC, "isotropic"}, {FamilyKind::TOTALISTIC, "totalistic"}};
constexpr const char* FAMILY_MUTATE_PREFIX = "mutate:";

// Nearly every rule of the random family fills the grid with chaos; the
// isotropic ones behave like the rules people watch far more often.
constexpr const char* DEFAULT_FAMILY = "isotropic";

struct Family {
  FamilyKind kind = FamilyKind::RANDOM;
  RuleGenes base{}; // the rule MUTATE starts from
};

// "random", "isotropic", "totalistic" or "mutate:PATH" (PATH a rule file,
// read as Load Rule reads it: 256 gene codes as signed bytes, a shorter
// file's other genes off, or rule text).
// On failure `problem` says why in one line.
bool family_parse(std::string_view text, Family& family, std::string& problem);

// The family as run parameters write it: its name, and for MUTATE the base
// rule's 256 codes in hexadecimal, so that a run is named by what it draws
// from rather than by where a file was.
std::string family_describe(const Family& family);

// Rule `rule_seed` (seed_of_rule) of the family.
RuleGenes family_rule(const Family& family, uint64_t rule_seed);
