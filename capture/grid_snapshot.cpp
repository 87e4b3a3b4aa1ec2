#include "capture/grid_snapshot.h"

#include "engine/chromosome.h"
#include "engine/grid.h"
#include "patternui/pattern_file.h"
#include "patternui/pattern_lines.h"
#include "platform/front/new_files.h"
#include "ruletools/rule_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int GENES_PER_LINE = 32;
// The widest row the loader reads as one row: a line that fills a whole
// piece comes back with an empty piece after it, which is a row of its own.
constexpr int BLOCK_WIDTH = PATTERN_PIECE_MAX - 1;

NumberedNames snapshot_names("patterns/SNAP%04d.LIF");

// The block of the box's rows between columns first and last (inclusive),
// from its own first to last row with a live cell.
void append_block(std::string& text, const CellAlive& alive, int top, int bottom, int first, int last) {
  auto row_alive = [&](int row) {
    for (int col = first; col <= last; ++col)
      if (alive(row, col))
        return true;
    return false;
  };
  while (top <= bottom && !row_alive(top))
    ++top;
  while (bottom >= top && !row_alive(bottom))
    --bottom;
  if (top > bottom)
    return;
  text += "#P " + std::to_string(first - PATTERN_COL_OFFSET) + " " +
          std::to_string(top - PATTERN_ROW_OFFSET) + "\n";
  for (int row = top; row <= bottom; ++row) {
    int end = last;
    while (end >= first && !alive(row, end))
      --end;
    std::string line;
    for (int col = first; col <= end; ++col)
      line += alive(row, col) ? '*' : '.';
    text += line.empty() ? "." : line;
    text += '\n';
  }
}

} // namespace

std::string snapshot_life_text(const std::vector<std::string>& description) {
  return snapshot_life_text(description, [](int row, int col) {
    return grid_is_alive(static_cast<int16_t>(row), static_cast<int16_t>(col)) == 1;
  });
}

std::string snapshot_life_text(const std::vector<std::string>& description, const CellAlive& alive) {
  std::string text = "#Life 1.05\n";
  for (const std::string& line : description)
    text += "#D " + line + "\n";
  int top = GRID_ROWS, bottom = -1, left = GRID_COLS, right = -1;
  for (int row = 0; row < GRID_ROWS; ++row) {
    for (int col = 0; col < GRID_COLS; ++col) {
      if (alive(row, col)) {
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        left = std::min(left, col);
        right = std::max(right, col);
      }
    }
  }
  for (int first = left; first <= right; first += BLOCK_WIDTH)
    append_block(text, alive, top, bottom, first, std::min(right, first + BLOCK_WIDTH - 1));
  return text;
}

std::vector<std::string> snapshot_description(int32_t generation, int16_t chromosome) {
  std::vector<std::string> lines;
  lines.push_back("TESSORA snapshot of generation " + std::to_string(generation));
  RuleGenes genes;
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    genes[gene] = chromosome_gene_behaviour(chromosome, gene);
  const std::vector<std::string> rule = snapshot_rule_description(genes);
  lines.insert(lines.end(), rule.begin(), rule.end());
  return lines;
}

std::vector<std::string> snapshot_rule_description(const RuleGenes& genes) {
  std::vector<std::string> lines;
  // Rule text says what on, off, keep and flip do; a code that is none of
  // them (it acts as off) is kept as it is, with the others, in hexadecimal.
  if (std::all_of(genes.begin(), genes.end(), [](int16_t code) { return behaviour_is_standard(code); })) {
    lines.push_back("Rule: " + rule_text(genes));
    return lines;
  }
  lines.push_back("Rule: the gene codes in hexadecimal, gene 0 first");
  for (int first = 0; first < GENE_COUNT; first += GENES_PER_LINE) {
    char line[16 + 2 * GENES_PER_LINE];
    int at = std::snprintf(line, sizeof line, "%03d-%03d ", first, first + GENES_PER_LINE - 1);
    for (int gene = first; gene < first + GENES_PER_LINE; ++gene)
      at += std::snprintf(line + at, sizeof line - at, "%02X", static_cast<uint8_t>(genes[gene]));
    lines.emplace_back(line);
  }
  return lines;
}

bool snapshot_save(const std::string& text, std::string& name, std::string& why) {
  // The temporary name is hidden, so the browser does not list it until
  // the file is whole.
  return snapshot_names.save(text, name, why);
}
