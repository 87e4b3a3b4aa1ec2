/*
 * Formats the history as text through stdio, whose buffering means a failed write may show only
 * later.
 */
#include "capture/population_csv.h"

bool population_csv_header(std::FILE* file) {
  return std::fputs("generation,cells,births,deaths\n", file) >= 0;
}

bool population_csv_row(std::FILE* file, const PopulationRow& row) {
  return std::fprintf(file, "%ld,%u,%u,%u\n", static_cast<long>(row.generation), row.cells,
                      row.births, row.deaths) > 0;
}
