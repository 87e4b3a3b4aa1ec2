// A pattern file's live cells as the loader seeds them, with its text, for
// tools that convert patterns.
#pragma once

#include <string>
#include <vector>

#include "patternui/pattern_formats.h"
#include "patternui/pattern_writers.h"

struct PatternContent {
  PatternFormat format = PatternFormat::LIFE_105;
  std::vector<PatternCell> cells; // sorted, without repeats
  PatternText text;
  std::string rule;       // the file's own: RLE "rule =", Life 1.05 "#R"
  PatternReading reading; // for the newer formats: where reading stopped, cuts
};

// Loads the file into the engine's grid and update list, exactly as the
// program's loader does, and takes the cells from there; the grid and the
// lists are left cleared.
PatternContent pattern_content(const std::string& path);
