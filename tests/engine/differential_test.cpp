// The bit engine against the activity lists: each scenario (a seeded list,
// a rule, events between generations) runs on the lists once and on the
// bit engine once per compiled instruction set, and after every generation
// the two must hold the same count, cell bytes, used genes and frame.
// TESSORA_DIFFERENTIAL_RUNS multiplies the number of random scenarios.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include "engine/bit_kernel.h"
#include "engine/cpu_targets.h"
#include "engine/engine_select.h"
#include "engine/held_state.h"
#include "tests/support/conway.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/engine_targets.h"
#include "platform/frame.h"

namespace {

using Rule = std::array<int16_t, GENE_COUNT>;

struct Seeding {
  int16_t row, col;
  uint8_t mask;  // for grid_schedule_update
  bool editor;   // also sets or clears CELL_ALIVE, as the pattern editor does
  bool listed = true; // else the mask is set in the cell alone, with grid_modify_cell
};

enum class Event { NONE, RULE, ZOOM, REDRAW, USED_CLEARED, FRAME_WRITTEN, VIEW_ONLY };
constexpr int EVENTS = 6;

struct Scenario {
  std::string name;
  std::vector<Seeding> seeding;
  Rule rule{};
  int generations = 0;
  int event_at = -1; // before that generation
  Event event = Event::NONE;
  Rule second_rule{};
  bool held = true; // the bit engine holds the state after some generation
};

struct Snapshot {
  uint16_t count;
  std::vector<uint8_t> cells, frame;
  std::array<int16_t, GENE_COUNT> used;
};

void set_rule(int16_t chromosome, const Rule& rule) {
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    chromosome_set_gene_behaviour(chromosome, gene, rule[gene]);
}

std::vector<Snapshot> run(const Scenario& scenario, EngineKind kind, bool& bits_took_over) {
  platform_reset();
  view_select_normal();
  chromosome_reset_store();
  const int16_t chromosome = chromosome_allocate();
  chromosome_fill_off(chromosome);
  engine_use(kind);
  generation_begin_seeding(chromosome);
  for (const Seeding& s : scenario.seeding) {
    if (list_update_full())
      break;
    if (!s.listed) {
      grid_modify_cell(s.row, s.col, s.mask);
      continue;
    }
    grid_schedule_update(s.row, s.col, s.mask);
    if (s.editor)
      grid_modify_cell(s.row, s.col, s.mask == CELL_NEXT ? CELL_ALIVE : 0xFE);
  }
  list_set_list_end(UPDATE_LIST);
  set_rule(chromosome, scenario.rule);
  std::vector<Snapshot> snapshots;
  bits_took_over = false;
  for (int generation = 0; generation < scenario.generations; ++generation) {
    if (generation == scenario.event_at) {
      switch (scenario.event) {
      case Event::RULE: set_rule(chromosome, scenario.second_rule); break;
      case Event::ZOOM:
        if (view_zoomed())
          view_select_normal();
        else
          view_select_zoomed();
        [[fallthrough]];
      case Event::REDRAW: view_redraw(view_first_row(), view_last_row(), view_first_col(), view_last_col()); break;
      case Event::USED_CLEARED: chromosome_clear_used_genes(chromosome); break;
      case Event::FRAME_WRITTEN: // a band across the grid in another colour
        for (int offset = 30 * FRAME_WIDTH; offset < 120 * FRAME_WIDTH; offset += 3)
          frame_store(static_cast<uint16_t>(offset), 7);
        break;
      case Event::VIEW_ONLY: view_select_zoomed(); break;
      case Event::NONE: break;
      }
    }
    Snapshot snapshot;
    snapshot.count = generation_step(chromosome);
    bits_took_over |= held_detail::bits_hold;
    snapshot.cells.resize(GRID_CELLS);
    for (int16_t row = 0; row < GRID_ROWS; ++row)
      for (int16_t col = 0; col < GRID_COLS; ++col)
        snapshot.cells[row * GRID_COLS + col] = grid_cell_byte(row, col);
    snapshot.frame.assign(frame_bytes(), frame_bytes() + FRAME_BYTES);
    for (int gene = 0; gene < GENE_COUNT; ++gene)
      snapshot.used[gene] = chromosome_gene_used(chromosome, gene);
    snapshots.push_back(std::move(snapshot));
  }
  engine_use(ENGINE_DEFAULT);
  return snapshots;
}

// The first difference, or an empty text.
std::string difference(const Snapshot& lists, const Snapshot& bits) {
  if (lists.count != bits.count)
    return "count " + std::to_string(bits.count) + " != " + std::to_string(lists.count);
  for (int i = 0; i < GRID_CELLS; ++i)
    if (lists.cells[i] != bits.cells[i])
      return "cell " + std::to_string(i / GRID_COLS) + "," + std::to_string(i % GRID_COLS) + " byte " +
             std::to_string(bits.cells[i]) + " != " + std::to_string(lists.cells[i]);
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    if (lists.used[gene] != bits.used[gene])
      return "used flag of gene " + std::to_string(gene);
  for (int i = 0; i < FRAME_BYTES; ++i)
    if (lists.frame[i] != bits.frame[i])
      return "frame byte " + std::to_string(i) + ": " + std::to_string(bits.frame[i]) +
             " != " + std::to_string(lists.frame[i]);
  return "";
}

Rule random_rule(std::mt19937& random) {
  static const int16_t odd_codes[] = {0, -1, 5, 255, 32767, -32768};
  std::array<double, 5> weights;
  for (double& w : weights)
    w = std::uniform_real_distribution<double>(0.0, 1.0)(random);
  weights[4] *= random() % 3 == 0; // odd codes now and then
  std::discrete_distribution<int> pick(weights.begin(), weights.end());
  Rule rule;
  for (int16_t& code : rule) {
    const int choice = pick(random);
    code = choice < 4 ? static_cast<int16_t>(choice + 1) : odd_codes[random() % 6];
  }
  // Gene 0 and gene 255 on, keep or flip in turn.
  const int16_t ends[] = {BEHAVIOUR_ON, BEHAVIOUR_KEEP, BEHAVIOUR_FLIP, BEHAVIOUR_OFF};
  rule[0] = ends[random() % 4];
  rule[255] = ends[random() % 4];
  return rule;
}

Rule life_rule() {
  Rule rule;
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    rule[gene] = conway_code(gene);
  return rule;
}

std::vector<Seeding> soup(std::mt19937& random, int top, int bottom, int left, int right, double density) {
  std::bernoulli_distribution lives(density);
  std::vector<Seeding> seeding;
  for (int16_t row = static_cast<int16_t>(top); row <= bottom; ++row)
    for (int16_t col = static_cast<int16_t>(left); col <= right; ++col)
      if (lives(random))
        seeding.push_back({row, col, CELL_NEXT, false});
  return seeding;
}

// The interior's edge cells, alive, each listed twice.
std::vector<Seeding> edge_hugging() {
  std::vector<Seeding> seeding;
  for (int repeat = 0; repeat < 2; ++repeat) {
    for (int16_t col = 1; col <= GRID_COLS - 2; col += 3) {
      seeding.push_back({1, col, CELL_NEXT, false});
      seeding.push_back({GRID_ROWS - 2, col, CELL_NEXT, false});
    }
    for (int16_t row = 1; row <= GRID_ROWS - 2; row += 2) {
      seeding.push_back({row, 1, CELL_NEXT, false});
      seeding.push_back({row, GRID_COLS - 2, CELL_NEXT, false});
    }
  }
  return seeding;
}

// The pattern editor's way: cells drawn and withdrawn, some listed many
// times, until the list is past its capacity.
std::vector<Seeding> editor_strokes(std::mt19937& random) {
  std::vector<Seeding> seeding;
  for (int i = 0; i < LIST_CAPACITY + 500; ++i) {
    const int16_t row = static_cast<int16_t>(90 + random() % 30), col = static_cast<int16_t>(100 + random() % 60);
    seeding.push_back({row, col, random() % 3 ? CELL_NEXT : uint8_t{0xFD}, true});
  }
  return seeding;
}

std::vector<Scenario> scenarios(int random_runs) {
  std::mt19937 random(17);
  std::vector<Scenario> all;
  Rule all_on;
  all_on.fill(BEHAVIOUR_ON);
  all.push_back({"whole interior filled by an all-on rule", soup(random, 99, 101, 126, 128, 1.0), all_on, 140});
  all.push_back({"edge-hugging cells listed twice, life", edge_hugging(), life_rule(), 40});
  all.push_back({"editor strokes past the list's capacity", editor_strokes(random), life_rule(), 30});
  // As many entries as cells decided alive, but one cell listed twice and
  // another not at all, which keeps its flag unlisted for good: the bit
  // engine can never hold that state.
  Scenario miscounted{"a blinker with a cell listed twice and one not listed",
                      {{50, 50, CELL_NEXT, false},
                       {50, 51, CELL_NEXT, false},
                       {50, 51, CELL_NEXT, false},
                       {50, 52, CELL_NEXT, false, false}},
                      life_rule(),
                      6};
  miscounted.held = false;
  all.push_back(miscounted);
  for (int run = 0; run < random_runs; ++run) {
    Scenario s;
    const bool whole = run % 3 == 0;
    const int top = whole ? 1 : 1 + static_cast<int>(random() % 150), left = whole ? 1 : 1 + static_cast<int>(random() % 200);
    const int bottom = whole ? 198 : top + static_cast<int>(random() % (199 - top));
    const int right = whole ? 253 : left + static_cast<int>(random() % (254 - left));
    s.seeding = soup(random, top, bottom, left, right, std::uniform_real_distribution<double>(0.05, 0.6)(random));
    s.rule = run % 4 == 1 ? life_rule() : random_rule(random);
    s.generations = 60;
    s.event_at = 1 + static_cast<int>(random() % 50);
    s.event = static_cast<Event>(1 + run % EVENTS);
    s.second_rule = random_rule(random);
    s.name = "random soup " + std::to_string(run);
    all.push_back(std::move(s));
  }
  return all;
}

int random_runs() {
  const char* factor = std::getenv("TESSORA_DIFFERENTIAL_RUNS");
  const int times = factor ? std::max(1, std::atoi(factor)) : 1;
  return 12 * times;
}

TEST(DifferentialTest, TheBitEngineMatchesTheListsAfterEveryGenerationOnEveryTarget) {
  for (const Scenario& scenario : scenarios(random_runs())) {
    SCOPED_TRACE(scenario.name);
    bool took_over = false;
    const std::vector<Snapshot> lists = run(scenario, EngineKind::LISTS, took_over);
    EXPECT_FALSE(took_over);
    const int targets = for_each_kernel_target([&] {
      const std::vector<Snapshot> bits = run(scenario, EngineKind::BITS, took_over);
      EXPECT_EQ(took_over, scenario.held) << "whether the bit engine held the state";
      for (size_t generation = 0; generation < lists.size(); ++generation)
        ASSERT_EQ(difference(lists[generation], bits[generation]), "") << "generation " << generation;
    });
    // The portable one and at least one other, unless the cap leaves the
    // portable ones alone.
    EXPECT_GE(targets, (cpu_targets_allowed() & bit_kernel_compiled_targets() & ~(HWY_SCALAR | HWY_EMU128)) != 0 ? 2 : 1);
    if (HasFatalFailure())
      return;
  }
}

} // namespace
