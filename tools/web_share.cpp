#include "tools/web_share.h"

#include "engine/chromosome.h"
#include "engine/grid.h"
#include "patternui/pattern_formats.h"
#include "ruletools/rule_text.h"

namespace {

// The store's only chromosome, the one the program runs.
constexpr int16_t PROGRAM_CHROMOSOME = 0;

} // namespace

void StartingPattern::observe() {
  const int32_t counter = front_end_program_generation();
  if (counter == counter_seen_)
    return;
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
