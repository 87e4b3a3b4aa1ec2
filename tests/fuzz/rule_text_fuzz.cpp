// The rule text reader on arbitrary text: a rule it accepts is a chromosome
// of the four behaviours that never gives birth on no live neighbour, and
// reads back the same from each text written for it; a refusal leaves the
// genes alone and says why in a few words that fit the refusal's line.
#include <string>
#include <string_view>

#include "ruletools/rule_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// "Not a rule: rules/" + a name + ":" + a line + ": " + the reason + ". Press
// a key" from column 24, or further left to keep twelve characters of the
// name on the row.
constexpr std::size_t PROBLEM_MAX = 22;

RuleGenes read_back(const std::string& text) {
  RuleGenes genes;
  std::string problem;
  FUZZ_CHECK(rule_text_read(text, genes, problem));
  return genes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RuleGenes genes;
  genes.fill(999);
  std::string problem;
  if (!rule_text_read(text, genes, problem)) {
    FUZZ_CHECK(!problem.empty() && problem.size() <= PROBLEM_MAX);
    for (const int16_t gene : genes) FUZZ_CHECK(gene == 999);
    return 0;
  }
  for (const int16_t gene : genes) FUZZ_CHECK(gene >= BEHAVIOUR_ON && gene <= BEHAVIOUR_FLIP);
  FUZZ_CHECK(genes[0] == BEHAVIOUR_OFF || genes[0] == BEHAVIOUR_KEEP);
  FUZZ_CHECK(read_back(rule_text_map(genes)) == genes);
  if (const auto isotropic = rule_text_isotropic(genes))
    FUZZ_CHECK(read_back(*isotropic) == genes);
  FUZZ_CHECK(read_back(rule_text(genes)) == genes);
  return 0;
}
