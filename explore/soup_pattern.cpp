/*
 * Rebuilds the cells of a rule's first soup from its seed, without running them, and writes them
 * out as pattern text under a description.
 */
#include "explore/soup_pattern.h"

#include "capture/grid_snapshot.h"
#include "explore/seeds.h"
#include "explore/soup_run.h"

std::string soup_pattern_text(const RuleGenes& genes, const TrialSettings& settings, uint64_t rule_seed,
                              const std::string& label) {
  GridBits cells{};
  // The stream and density must match those RuleTrial uses for soup 0, or other cells come alive.
  soup_cells(settings.density, seed_of_stream(rule_seed, SEED_STREAM_SOUP),
             [&](int row, int col) { cells.set(row, col); });
  std::vector<std::string> description = {"tessora-explore " + label + ", first soup, generation 0"};
  const std::vector<std::string> rule = snapshot_rule_description(genes);
  description.insert(description.end(), rule.begin(), rule.end());
  return snapshot_life_text(description, [&](int row, int col) { return cells.alive(row, col); });
}
