/*
 * Formats a row into the caller's buffer; the longest, 30 characters, always fits.
 */
#include "capture/population_csv.h"

int population_csv_line(const PopulationRow& row, char (&line)[POPULATION_CSV_LINE_MAX]) {
  return std::snprintf(line, sizeof line, "%ld,%u,%u,%u\n", static_cast<long>(row.generation), row.cells,
                       row.births, row.deaths);
}
