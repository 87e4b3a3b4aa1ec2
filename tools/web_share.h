// What the page's share links hold: the rule the program runs, as rule
// text, and the starting pattern of the run, as RLE; and the checks a
// link's texts pass before they join the working directory.
#pragma once

#include "patternui/pattern_writers.h"

#include <cstdint>
#include <string>
#include <vector>

// Each time a new starting pattern has been set up, its live cells are
// kept: the grid shows generation 0 when the run screen's counter first
// leaves 0.
class StartingPattern {
public:
  // Before every keyboard poll, with the run screen's counter.
  void observe(int32_t counter);

  // The pattern as RLE, empty before the first run screen or when it had no
  // live cell.
  std::string rle() const;
  // The name of the demo pattern that has the same cells, or empty.
  std::string demo_name() const;

private:
  int32_t counter_seen_ = 0;
  std::vector<PatternCell> cells_;
};

// Reads the demo directory's patterns, for links that name one too large to
// carry (the soup): before the program starts, as the loader works in the
// engine's grid. Reads them once.
void share_read_demo_patterns(const std::string& dir);
// A demo pattern as RLE, or empty when there is none of that name.
std::string share_demo_rle(const std::string& name);

// The program's rule as the shortest rule text that holds it; empty when it
// holds a code that is none of on, off, keep and flip, which no rule text
// gives.
std::string share_rule_text();

// Why this text cannot be a shared rule (it is not rule text, or holds no
// rule the genes can), or empty when it can.
std::string share_rule_problem(const std::string& text);

// Why the file at `path` cannot be a shared pattern (it is not RLE, or a line
// of it is not), or empty when it can.
std::string share_rle_problem(const std::string& path);
