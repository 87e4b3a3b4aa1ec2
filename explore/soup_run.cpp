#include "explore/soup_run.h"

#include <algorithm>

#include "explore/grid_summary.h"

namespace {

// One slot more than the longest period, so generation t - PERIOD_BOUND is still there once t is
// stored: at t = 125, slot 4 is written and generation 5 is in slot 5.
constexpr int RING = PERIOD_BOUND + 1;

// The outer ring is always dead: the live cells reach the edges of the
// interior when rows 1 and GRID_ROWS - 2 and columns 1 and GRID_COLS - 2
// each hold one (`changes` took every row that holds one).
bool reaches_every_edge(const GridBits& bits, const GridChanges& changes) {
  const auto row_alive = [&](int row) {
    return std::any_of(std::begin(bits.words[row]), std::end(bits.words[row]), [](uint64_t w) { return w != 0; });
  };
  constexpr int EAST_COL = GRID_COLS - 2 - (GRID_WORDS - 1) * 64;
  static_assert(EAST_COL >= 0 && EAST_COL < 64, "column GRID_COLS - 2 lies in the last word");
  return row_alive(1) && row_alive(GRID_ROWS - 2) && (changes.west >> 1 & 1) != 0 &&
         (changes.east >> EAST_COL & 1) != 0;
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

SoupRun::SoupRun(int generations) : generations_(generations), ring_(RING), rows_(RING), hashes_(RING) {
  populations_.reserve(generations + 1);
  changes_.reserve(generations + 1);
}

SoupMeasures SoupRun::run(const RuleGenes& genes, double density, uint64_t soup_seed, ObjectFinder& finder,
                          const Watch* watch) {
  engine_.start(genes);
  soup_cells(density, soup_seed,
             [&](int row, int col) { engine_.seed(static_cast<int16_t>(row), static_cast<int16_t>(col)); });

  SoupMeasures measures;
  std::fill(std::begin(bucket_hashes_), std::end(bucket_hashes_), uint8_t{0});
  populations_.clear();
  changes_.clear();
  int t = 0;
  uint64_t hash = 0; // of the generation, from the words that changed
  for (;; ++t) {
    const int population = engine_.step();
    const int slot = t % RING;
    GridBits& now = ring_[slot];
    RowSpan& rows = rows_[slot];
    // The generation before, and the rows that may hold its live cells:
    // for generation 0, the empty grid and the soup's square. The rows that
    // may hold live cells now are those and the rows the engine decided;
    // of the slot's old rows, the others are cleared.
    const int before = slot == 0 ? RING - 1 : slot - 1;
    const GridBits& had = t == 0 ? empty_ : ring_[before];
    RowSpan span = t == 0 ? RowSpan{SOUP_FIRST_ROW, SOUP_FIRST_ROW + SOUP_SIDE - 1} : rows_[before];
    if (engine_.first_decided() <= engine_.last_decided())
      span = {std::min(span.first, engine_.first_decided()), std::max(span.last, engine_.last_decided())};
    const auto clear = [&](int first, int last) {
      for (int row = first; row <= last; ++row)
        std::fill(std::begin(now.words[row]), std::end(now.words[row]), uint64_t{0});
    };
    clear(rows.first, std::min(rows.last, span.first - 1));
    clear(std::max(rows.first, span.last + 1), rows.last);
    rows = span;
    const GridChanges changes = engine_.take_rows(rows.first, rows.last, had, now);
    hash += changes.hash;
    // Generation 0 surveyed as one object is followed here, not run alone.
    if (finder.following())
      finder.follow(now, rows.first, rows.last);
    last_slot_ = slot;
    if (watch)
      (*watch)(t, now);
    hashes_[slot] = hash;
    populations_.push_back(population);
    changes_.push_back(t == 0 ? 0 : changes.changed);
    measures.peak = std::max(measures.peak, population);

    if (population == 0) {
      measures.outcome = SoupOutcome::DIES;
      break;
    }
    if (population >= FILL_POPULATION && reaches_every_edge(now, changes)) {
      measures.outcome = SoupOutcome::FILLS;
      break;
    }
    uint8_t& bucket = bucket_hashes_[hash % HASH_BUCKETS];
    for (int back = 1, earlier = slot; bucket != 0 && back <= std::min(t, PERIOD_BOUND); ++back) {
      earlier = earlier == 0 ? RING - 1 : earlier - 1; // (t - back) % RING
      if (hashes_[earlier] == hash && ring_[earlier] == now) {
        measures.outcome = back == 1 ? SoupOutcome::FREEZES : SoupOutcome::PERIODIC;
        measures.period = back;
        break;
      }
    }
    if (measures.period != 0 || t == generations_)
      break;
    // The next generation is compared with this one and the PERIOD_BOUND - 1
    // before it.
    ++bucket;
    if (t >= PERIOD_BOUND)
      --bucket_hashes_[hashes_[(t + 1) % RING] % HASH_BUCKETS];
    if (t % SURVEY_INTERVAL == 0 && population <= SURVEY_POPULATION) {
      if (t == 0)
        finder.survey_soup(now, genes);
      else
        finder.survey(now);
    }
  }
  finder.settle();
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
