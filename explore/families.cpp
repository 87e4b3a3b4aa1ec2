/*
 * Turns a family name, a rule file or rule text into genes, and writes a family back as one line
 * of text. Rule number i of a run comes from family_rule_of_run: a given list is indexed directly,
 * while the other kinds derive a seed from the run's seed and i, and family_rule draws the genes
 * from it. The genes depend on the order and number of draws, so changing either in a generator
 * changes the rules that existing seeds stand for.
 */
#include "explore/families.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>

#include "explore/seeds.h"
#include "platform/file_input.h"
#include "ruletools/hensel_letters.h"
#include "ruletools/rule_files.h"

namespace {

constexpr int16_t BEHAVIOURS[] = {BEHAVIOUR_ON, BEHAVIOUR_OFF, BEHAVIOUR_KEEP, BEHAVIOUR_FLIP};

// The smallest gene equal to `gene` under the eight symmetries of the square.
int representative(int gene) {
  // Starting from the gene itself keeps the result from ever being above it, which isotropic_rule
  // relies on.
  int least = gene;
  for (int reflection = 0; reflection < 2; ++reflection) {
    int g = reflection ? neighbourhood_mirrored(gene) : gene;
    for (int turn = 0; turn < 4; ++turn, g = neighbourhood_turned(g))
      least = std::min(least, g);
  }
  return least;
}

RuleGenes random_rule(SeedRandom& random) {
  RuleGenes genes;
  for (int16_t& gene : genes)
    gene = BEHAVIOURS[random.below(4)];
  return genes;
}

RuleGenes isotropic_rule(SeedRandom& random) {
  RuleGenes genes;
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    // Genes are visited upwards and the representative is the lowest of its class, so genes[first]
    // is already drawn whenever it is copied.
    const int first = representative(gene);
    genes[gene] = first == gene ? BEHAVIOURS[random.below(4)] : genes[first];
  }
  return genes;
}

RuleGenes totalistic_rule(SeedRandom& random) {
  // At most nine digits, 0 to 8, are written, and the zeroed tenth place ends the string: births
  // drawn at 2 and 3 give "23".
  char born[10] = {}, survives[10] = {};
  for (int n = 0, b = 0, s = 0; n <= 8; ++n) {
    if (random.chance(0.5))
      born[b++] = static_cast<char>('0' + n);
    if (random.chance(0.5))
      survives[s++] = static_cast<char>('0' + n);
  }
  return rule_totalistic_genes(born, survives);
}

RuleGenes mutated_rule(const RuleGenes& base, SeedRandom& random) {
  RuleGenes genes = base;
  const uint32_t changes = 1 + random.below(MUTATE_MAX_GENES);
  for (uint32_t i = 0; i < changes; ++i) {
    int16_t& gene = genes[random.below(GENE_COUNT)];
    // One of the three behaviours the gene does not have (an odd code acts
    // as off, so it never becomes off).
    int16_t code = gene;
    while (code == gene || (code == BEHAVIOUR_OFF && !behaviour_is_standard(gene)))
      code = BEHAVIOURS[random.below(4)];
    gene = code;
  }
  return genes;
}

// The rule as Load Rule reads the file: 256 codes, or rule text.
bool read_rule_file(const std::string& path, RuleGenes& genes, std::string& problem) {
  std::string bytes;
  if (!file_input_start(path, RULE_FILE_SIZE + 1, bytes, problem))
    return false;
  if (bytes.empty()) {
    problem = "cannot read the rule file " + path + " (empty)";
    return false;
  }
  std::string why;
  if (!rule_file_decode(bytes, genes, why)) {
    problem = "not a rule: " + path + ": " + why;
    return false;
  }
  return true;
}

} // namespace

bool family_rule_argument(const std::string& argument, RuleGenes& genes, std::string& problem) {
  std::error_code error;
  // An existing file wins over rule text of the same spelling. With the error argument a failed
  // lookup counts as no file instead of throwing.
  if (std::filesystem::exists(argument, error))
    return read_rule_file(argument, genes, problem);
  std::string why;
  if (!rule_file_recognised(argument) || !rule_file_decode(argument, genes, why)) {
    problem = "'" + argument + "' is neither a rule file nor rule text";
    return false;
  }
  return true;
}

bool family_parse(std::string_view text, Family& family, std::string& problem) {
  std::string names;
  for (const FamilyName& entry : FAMILY_NAMES) {
    const bool mutate = entry.kind == FamilyKind::MUTATE;
    const std::string name = std::string(entry.name) + (mutate ? ":" : "");
    // A bare "mutate:" names no path and ends in the error below; the other names must match
    // whole.
    if (mutate ? text.starts_with(name) && text.size() > name.size() : text == name) {
      family.kind = entry.kind;
      return !mutate || read_rule_file(std::string(text.substr(name.size())), family.base, problem);
    }
    // The last entry is recognised by its address, so the loop must bind entries by reference. The
    // list ends "totalistic or mutate:RULEFILE".
    names += std::string(names.empty() ? "" : &entry == std::end(FAMILY_NAMES) - 1 ? " or " : ", ") + name +
             (mutate ? "RULEFILE" : "");
  }
  problem = "unknown family '" + std::string(text) + "' (" + names + ")";
  return false;
}

std::string family_describe(const Family& family) {
  if (family.kind == FamilyKind::GIVEN) {
    // Starting at the count and mixing each code into the hash so far makes the order of the rules
    // matter. The 16-bit cast keeps a negative code out of the upper bits: -1 enters as 0xFFFF.
    uint64_t hash = family.given.size();
    for (const RuleGenes& genes : family.given)
      for (const int16_t code : genes)
        hash = seed_mix(hash ^ static_cast<uint16_t>(code));
    char text[64];
    std::snprintf(text, sizeof text, "given:%zu:%016llx", family.given.size(), static_cast<unsigned long long>(hash));
    return text;
  }
  std::string text;
  for (const FamilyName& entry : FAMILY_NAMES)
    if (entry.kind == family.kind)
      text = entry.name;
  if (family.kind != FamilyKind::MUTATE)
    return text;
  text += ":";
  for (const int16_t code : family.base) {
    // Two digits and the terminator fit because the mask keeps only the low byte: -1 is written
    // ff.
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(code & 0xFF));
    text += hex;
  }
  return text;
}

RuleGenes family_rule(const Family& family, uint64_t rule_seed) {
  SeedRandom random(seed_of_stream(rule_seed, SEED_STREAM_GENES));
  switch (family.kind) {
  case FamilyKind::ISOTROPIC:
    return isotropic_rule(random);
  case FamilyKind::TOTALISTIC:
    return totalistic_rule(random);
  case FamilyKind::MUTATE:
    return mutated_rule(family.base, random);
  case FamilyKind::RANDOM:
  case FamilyKind::GIVEN:
    // A GIVEN family passed here gets a random rule, since its list is read only in
    // family_rule_of_run.
    break;
  }
  return random_rule(random);
}

RuleGenes family_rule_of_run(const Family& family, uint64_t run_seed, uint64_t index) {
  // The run's seed plays no part for a list, and index must be below its size.
  if (family.kind == FamilyKind::GIVEN)
    return family.given[index];
  return family_rule(family, seed_of_rule(run_seed, index));
}
