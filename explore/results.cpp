/*
 * Writes a rule's result as one comma-separated line and reads parts of such a line back. Nothing
 * is quoted, and the readers find their fields by counting commas, so the index must stay first,
 * the map third and the score last.
 */
#include "explore/results.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "ruletools/rule_text.h"

const char* const RESULTS_HEADER =
    "index,seed,map,notation,class,period,transient,population,peak,activity,late_activity,filled,"
    "oscillators,oscillator_period,ships,ship_period,ship_dx,ship_dy,curve,score\n";

std::string results_line(uint64_t index, uint64_t rule_seed, const RuleGenes& genes, const TrialResult& result) {
  const RuleMeasures& m = result.measures;
  const ObjectCensus& o = m.objects;
  std::string curve;
  // Semicolons keep the whole curve in one column.
  for (int point = 0; point < CURVE_POINTS; ++point)
    curve += (point ? ";" : "") + std::to_string(result.curve[point]);
  // A rule without isotropic notation leaves this field empty, so the columns after it keep their
  // places.
  const std::string notation = rule_text_isotropic(genes).value_or("");
  // snprintf cuts what does not fit, so a new column must leave room here for the longest line.
  char text[768];
  std::snprintf(text, sizeof text,
                "%" PRIu64 ",%016" PRIx64 ",%s,%s,%s,%d,%d,%d,%d,%.6f,%.6f,%d,%d,%d,%d,%d,%d,%d,%s,%.6f\n", index,
                rule_seed, rule_text_map(genes).c_str(), notation.c_str(), rule_class_name(m.rule_class), m.period, m.transient,
                m.population, m.peak, m.activity, m.late_activity, m.filled, o.oscillators, o.oscillator_period,
                o.ships, o.ship_period, o.ship_dx, o.ship_dy, curve.c_str(), m.score);
  return text;
}

bool results_line_read(std::string_view line, uint64_t& index, double& score) {
  const std::size_t first_comma = line.find(','), last_comma = line.rfind(',');
  if (first_comma == std::string_view::npos || first_comma == last_comma)
    return false;
  const char* end = line.data() + line.size();
  // Each number must fill its whole field, which refuses the header and a line that still ends in
  // its line feed. `index` may be set even when the score then fails.
  const auto [index_end, index_error] = std::from_chars(line.data(), line.data() + first_comma, index);
  const auto [score_end, score_error] = std::from_chars(line.data() + last_comma + 1, end, score);
  return index_error == std::errc() && index_end == line.data() + first_comma && score_error == std::errc() &&
         score_end == end;
}

std::string_view results_line_map(std::string_view line) {
  constexpr int MAP_COLUMN = 2;
  // With no comma left, npos + 1 wraps to 0 and nothing is removed.
  for (int column = 0; column < MAP_COLUMN; ++column)
    line.remove_prefix(std::min(line.size(), line.find(',') + 1));
  return line.substr(0, line.find(','));
}
