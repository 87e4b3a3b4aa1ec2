// The population history as CSV: a header line, then one line per
// generation, "generation,cells,births,deaths".
#pragma once

#include "capture/population_history.h"

#include <cstdio>

// Each returns false when the write failed.
bool population_csv_header(std::FILE* file);
bool population_csv_row(std::FILE* file, const PopulationRow& row);
