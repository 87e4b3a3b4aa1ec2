/*
 * Turns the running rule and the run's first grid into text for links, and checks texts that come
 * in through them. The demo patterns are loaded once into a list shared by the lookup by name and
 * the lookup by cells; until that load, both find nothing. StartingPattern is fed the counter and
 * copies the grid only at the step away from 0.
 */
#include "tools/web_share.h"

#include "engine/chromosome.h"
#include "engine/grid.h"
#include "patternui/pattern_cells.h"
#include "patternui/pattern_formats.h"
#include "ruletools/rule_text.h"

#include <filesystem>
#include <utility>

namespace {

struct DemoPattern {
  std::string name;
  std::vector<PatternCell> cells;
};
std::vector<DemoPattern> demo_patterns;
bool demo_patterns_read = false;

} // namespace

void share_read_demo_patterns(const std::string& dir) {
  if (demo_patterns_read)
    return;
  // Set before the directory is read, so a directory that cannot be opened leaves the list empty
  // and is not tried again.
  demo_patterns_read = true;
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(dir + "/patterns", failure))
    if (entry.is_regular_file(failure))
      demo_patterns.push_back({entry.path().filename().string(), pattern_content(entry.path().string()).cells});
}

std::string share_demo_rle(const std::string& name) {
  for (const DemoPattern& demo : demo_patterns)
    if (demo.name == name)
      return pattern_write_rle(demo.cells, {}, "");
  return {};
}

std::string StartingPattern::demo_name() const {
  // Vector equality also compares order, so a demo matches only if its cells are listed row by
  // row, as observe() collects them.
  for (const DemoPattern& demo : demo_patterns)
    if (!cells_.empty() && demo.cells == cells_)
      return demo.name;
  return {};
}

void StartingPattern::observe(int32_t counter) {
  if (counter == counter_seen_)
    return;
  // Counters 0, 1, 2, 0, 1 copy the grid at both steps from 0 to 1; the return to 0 only rearms
  // this test and keeps the old cells.
  const bool started = counter_seen_ == 0;
  counter_seen_ = counter;
  if (!started)
    return;
  cells_.clear();
  for (int16_t row = 0; row < GRID_ROWS; ++row)
    for (int16_t col = 0; col < GRID_COLS; ++col)
      if (grid_is_alive(row, col) == 1)
        cells_.emplace_back(row, col);
}

std::string StartingPattern::rle() const {
  return cells_.empty() ? std::string() : pattern_write_rle(cells_, {}, "");
}

std::string share_rule_text() {
  RuleGenes genes;
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    genes[gene] = chromosome_gene_behaviour(PROGRAM_CHROMOSOME, gene);
    if (!behaviour_is_standard(genes[gene]))
      return {};
  }
  return rule_text(genes);
}

std::string share_rule_problem(const std::string& text) {
  if (!rule_text_recognised(text))
    return "not rule text";
  RuleGenes genes;
  std::string problem;
  return rule_text_read(text, genes, problem) ? std::string() : problem;
}

std::string share_rle_problem(const std::string& path) {
  if (pattern_format_of(path) != PatternFormat::RLE)
    return "not RLE";
  PatternNoCells none;
  const PatternReading reading = pattern_read(PatternFormat::RLE, path, none);
  if (reading.bad_line != 0)
    return "line " + std::to_string(reading.bad_line) + " is not RLE";
  return {};
}
