#include "explore/soup_run.h"


namespace {

constexpr int RING = PERIOD_BOUND + 1;

bool reaches_every_edge(const CellBox& box) {
  return box.first_row == 1 && box.last_row == GRID_ROWS - 2 && box.first_col == 1 && box.last_col == GRID_COLS - 2;
}

double mean_fraction(const std::vector<int>& changes, int first, int last) {
  if (last < first)
    return 0;
  double sum = 0;
  for (int t = first; t <= last; ++t)
    sum += changes[t];
  return sum / (last - first + 1) / INTERIOR_CELLS;
}

} // namespace

SoupRun::SoupRun(int generations) : generations_(generations), ring_(RING), hashes_(RING) {
  populations_.reserve(generations + 1);
  changes_.reserve(generations + 1);
}

SoupMeasures SoupRun::run(const RuleGenes& genes, double density, uint64_t soup_seed, ObjectFinder& finder,
                          const Watch* watch) {
  engine_.start(genes);
  soup_cells(density, soup_seed,
             [&](int row, int col) { engine_.seed(static_cast<int16_t>(row), static_cast<int16_t>(col)); });

  SoupMeasures measures;
  populations_.clear();
  changes_.clear();
  int t = 0;
  for (;; ++t) {
    engine_.step();
    const int slot = t % RING;
    GridBits& now = ring_[slot];
    engine_.read(now);
    const GridSummary summary = grid_summary(now, t == 0 ? empty_ : ring_[(t - 1) % RING]);
    last_slot_ = slot;
    if (watch)
      (*watch)(t, now);
    hashes_[slot] = summary.hash;
    populations_.push_back(summary.population);
    changes_.push_back(t == 0 ? 0 : summary.changed);
    measures.peak = std::max(measures.peak, summary.population);

    if (summary.population == 0) {
      measures.outcome = SoupOutcome::DIES;
      break;
    }
    if (summary.population >= FILL_POPULATION && reaches_every_edge(summary.box)) {
      measures.outcome = SoupOutcome::FILLS;
      break;
    }
    for (int back = 1; back <= std::min(t, PERIOD_BOUND); ++back) {
      const int earlier = (t - back) % RING;
      if (hashes_[earlier] == summary.hash && ring_[earlier] == now) {
        measures.outcome = back == 1 ? SoupOutcome::FREEZES : SoupOutcome::PERIODIC;
        measures.period = back;
        break;
      }
    }
    if (measures.period != 0 || t == generations_)
      break;
    if (t % SURVEY_INTERVAL == 0 && summary.population <= SURVEY_POPULATION)
      finder.survey(now);
  }
  if (measures.outcome != SoupOutcome::DIES && measures.outcome != SoupOutcome::FILLS &&
      populations_[t] <= SURVEY_POPULATION)
    finder.survey(ring_[last_slot_]);

  measures.settled = t - measures.period;
  measures.initial = populations_[0];
  measures.final = populations_[t];
  measures.activity = mean_fraction(changes_, 1, t);
  measures.late_activity = measures.period != 0 ? mean_fraction(changes_, t - measures.period + 1, t)
                                                : mean_fraction(changes_, t - t / 4, t);
  return measures;
}
