// The families of rules an exploration draws from, and rule number i of a
// run: its genes come from the rule's own seed alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ruletools/birth_survival.h"

enum class FamilyKind {
  RANDOM,     // every gene on, off, keep or flip, equally likely
  ISOTROPIC,  // the same, one draw per class of neighbourhoods equal under rotation and reflection
  TOTALISTIC, // births and survivals on random numbers of live neighbours (outer-totalistic)
  MUTATE,     // a base rule with one to MUTATE_MAX_GENES genes changed
  GIVEN,      // rule i is the i-th of a list (tessora-explore score; no name of its own)
};

constexpr int MUTATE_MAX_GENES = 4;

// Every family by its name on the command line and in the run parameters,
// in the order a list of them gives. MUTATE's name is followed by ':' and
// its base rule (a rule file's path to read, its codes once read).
struct FamilyName {
  FamilyKind kind;
  std::string_view name;
};
constexpr FamilyName FAMILY_NAMES[] = {{FamilyKind::RANDOM, "random"},
                                       {FamilyKind::ISOTROPIC, "isotropic"},
                                       {FamilyKind::TOTALISTIC, "totalistic"},
                                       {FamilyKind::MUTATE, "mutate"}};

// Nearly every rule of the random family fills the grid with chaos; the
// isotropic ones behave like the rules people watch far more often.
constexpr const char* DEFAULT_FAMILY = "isotropic";

struct Family {
  FamilyKind kind = FamilyKind::RANDOM;
  RuleGenes base{}; // the rule MUTATE starts from
  std::vector<RuleGenes> given; // GIVEN's rules
};

// "random", "isotropic", "totalistic" or "mutate:PATH" (PATH a rule file,
// read as Load Rule reads it: 256 gene codes as signed bytes, a shorter
// file's other genes off, or rule text).
// On failure `problem` says why in one line.
bool family_parse(std::string_view text, Family& family, std::string& problem);

// A rule as Load Rule reads its file (see family_parse), or, where no file
// has that name, the argument itself read as rule text.
bool family_rule_argument(const std::string& argument, RuleGenes& genes, std::string& problem);

// The family as run parameters write it: its name, and for MUTATE the base
// rule's 256 codes in hexadecimal, so that a run is named by what it draws
// from rather than by where a file was; for GIVEN the number of rules and a
// 64-bit hash of their genes.
std::string family_describe(const Family& family);

// Rule `rule_seed` (seed_of_rule) of a family that draws its rules.
RuleGenes family_rule(const Family& family, uint64_t rule_seed);
// Rule `index` of a run of the family with seed `run_seed`.
RuleGenes family_rule_of_run(const Family& family, uint64_t run_seed, uint64_t index);
