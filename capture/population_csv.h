// The population history as CSV: a header line, then one line per
// generation, "generation,cells,births,deaths".
#pragma once

#include "capture/population_history.h"

#include <cstdio>

constexpr const char* POPULATION_CSV_HEADER = "generation,cells,births,deaths\n";
// Room for the longest line.
constexpr int POPULATION_CSV_LINE_MAX = 64;
// The row's line, with its line feed; its length.
int population_csv_line(const PopulationRow& row, char (&line)[POPULATION_CSV_LINE_MAX]);
