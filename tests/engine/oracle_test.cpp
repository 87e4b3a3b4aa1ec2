// The engine against a stepper written straight from the rule's definition,
// with no activity lists: each generation it looks at every cell of the
// grid, evaluates those with a live cell in their 3 x 3 block (outer ring
// included) and decides the interior ones from their gene and own state.
#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/held_state.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/engine_targets.h"
#include "platform/frame.h"

namespace {

struct Neighbour {
  int row, col, weight;
};
constexpr Neighbour NEIGHBOURS[] = {{-1, -1, 128}, {-1, 0, 64}, {-1, 1, 32}, {0, 1, 16},
                                    {1, 1, 8},     {1, 0, 4},   {1, -1, 2},  {0, -1, 1}};

class ReferenceStepper {
public:
  std::array<int16_t, GENE_COUNT> behaviour{};
  std::array<bool, GENE_COUNT> used{};
  std::vector<uint8_t> alive, next, lived; // 0 or 1 per cell, row-major
  int evaluated = 0; // cells evaluated in the last generation
  int listed = 0;    // of them, those whose state is to be set

  explicit ReferenceStepper(const std::vector<uint8_t>& seed)
      : alive(seed), next(GRID_CELLS), lived(seed), framed_(FRAMED_CELLS) {}

  int population() const {
    int count = 0;
    for (uint8_t cell : alive)
      count += cell;
    return count;
  }

  void evaluate() {
    // The grid inside a frame of dead cells: a neighbour past the edge reads
    // as dead without a test.
    for (int row = 0; row < GRID_ROWS; ++row)
      for (int col = 0; col < GRID_COLS; ++col)
        framed_[(row + 1) * FRAMED_COLS + col + 1] = alive[row * GRID_COLS + col];
    evaluated = listed = 0;
    for (int row = 0; row < GRID_ROWS; ++row) {
      for (int col = 0; col < GRID_COLS; ++col) {
        const uint8_t* cell = &framed_[(row + 1) * FRAMED_COLS + col + 1];
        bool now = *cell;
        int gene = 0;
        for (Neighbour n : NEIGHBOURS)
          gene += cell[n.row * FRAMED_COLS + n.col] * n.weight;
        bool becomes = false;
        if (now || gene != 0) { // a live cell in the 3 x 3 block
          ++evaluated;
          used[gene] = true;
          int16_t code = behaviour[gene];
          bool interior = row > 0 && row < GRID_ROWS - 1 && col > 0 && col < GRID_COLS - 1;
          bool to_live = code == BEHAVIOUR_ON || (code == BEHAVIOUR_KEEP && now) ||
                         (code == BEHAVIOUR_FLIP && !now);
          becomes = interior && to_live;
          listed += becomes || now;
        }
        next[row * GRID_COLS + col] = becomes;
      }
    }
  }

  void advance() {
    alive = next;
    for (int i = 0; i < GRID_CELLS; ++i)
      lived[i] |= alive[i];
  }

private:
  static constexpr int FRAMED_COLS = GRID_COLS + 2;
  static constexpr int FRAMED_CELLS = (GRID_ROWS + 2) * FRAMED_COLS;
  std::vector<uint8_t> framed_;
};

// Codes 1 to 4 in random proportions, sometimes with codes outside them.
std::array<int16_t, GENE_COUNT> random_rule(std::mt19937& random, int kind) {
  static const int16_t odd_codes[] = {0, -1, 5, 6, 255, 32767, -32768};
  std::array<double, 5> weights;
  for (double& w : weights)
    w = std::uniform_real_distribution<double>(0.0, 1.0)(random);
  if (kind % 3 != 2)
    weights[4] = 0; // no odd codes
  std::discrete_distribution<int> pick(weights.begin(), weights.end());
  std::array<int16_t, GENE_COUNT> rule;
  for (int16_t& code : rule) {
    int choice = pick(random);
    code = choice < 4 ? static_cast<int16_t>(choice + 1)
                      : odd_codes[std::uniform_int_distribution<int>(0, 6)(random)];
  }
  return rule;
}

void load_rule(int16_t chromosome, ReferenceStepper& reference,
               const std::array<int16_t, GENE_COUNT>& rule) {
  reference.behaviour = rule;
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    chromosome_set_gene_behaviour(chromosome, gene, rule[gene]);
}

// The first difference between engine and reference after a generation, or
// an empty text.
std::string difference(const ReferenceStepper& reference, int16_t chromosome, uint16_t count) {
  std::ostringstream out;
  if (count != reference.population())
    out << "count " << count << " != " << reference.population() << "; ";
  if (list_end(CANDIDATE_LIST) != reference.evaluated)
    out << "evaluated " << list_end(CANDIDATE_LIST) << " != " << reference.evaluated << "; ";
  if (list_end(UPDATE_LIST) != reference.listed)
    out << "listed " << list_end(UPDATE_LIST) << " != " << reference.listed << "; ";
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    if (chromosome_gene_used(chromosome, gene) != reference.used[gene]) {
      out << "used flag of gene " << gene << "; ";
      break;
    }
  for (int16_t row = 0; row < GRID_ROWS; ++row) {
    for (int16_t col = 0; col < GRID_COLS; ++col) {
      int i = row * GRID_COLS + col;
      int byte = reference.alive[i] * CELL_ALIVE + reference.next[i] * CELL_NEXT +
                 reference.lived[i] * CELL_HAS_LIVED;
      if (grid_cell_byte(row, col) != byte) {
        out << "cell " << row << "," << col << " byte " << int(grid_cell_byte(row, col))
            << " != " << byte << "; ";
        return out.str();
      }
      bool in_window = row <= view_last_row() && col <= view_last_col();
      int colour = !in_window ? 0 : reference.alive[i] ? 31 : reference.lived[i] ? 1 : 0;
      if (frame_load(view_cell_offset(row, col)) != colour && in_window) {
        out << "pixel of " << row << "," << col << "; ";
        return out.str();
      }
    }
  }
  return out.str();
}

// Runs the engine beside the reference for `generations` generations; the
// first difference, named by its generation, or an empty text. `after` is
// called after each of the engine's generations.
template <class After>
std::string first_difference(ReferenceStepper& reference, int16_t chromosome, int generations, After after) {
  for (int generation = 0; generation < generations; ++generation) {
    const uint16_t count = generation_step(chromosome);
    after(generation);
    reference.evaluate();
    const std::string diff = difference(reference, chromosome, count);
    if (!diff.empty())
      return "generation " + std::to_string(generation) + ": " + diff;
    reference.advance();
  }
  return {};
}

using OracleTest = EachEngineTest;

TEST_P(OracleTest, EngineMatchesTheReferenceOnRandomSoupsAndRules) {
  std::mt19937 random(20240611);
  constexpr int RULES = 32;
  constexpr int GENERATIONS = 120;
  int generations_checked = 0;
  for (int run = 0; run < RULES; ++run) {
    SetUp();
    // A soup in a random rectangle of the interior, now and then all of it,
    // so that the ring is reached from every side.
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    bool whole = run % 4 == 0;
    int top = whole ? 1 : between(1, 150), bottom = whole ? 198 : between(top, 198);
    int left = whole ? 1 : between(1, 200), right = whole ? 253 : between(left, 253);
    double density = std::uniform_real_distribution<double>(0.05, 0.6)(random);
    std::bernoulli_distribution lives(density);
    std::vector<uint8_t> soup(GRID_CELLS);
    for (int16_t row = top; row <= bottom; ++row)
      for (int16_t col = left; col <= right; ++col)
        if (lives(random)) {
          soup[row * GRID_COLS + col] = 1;
          grid_schedule_update(row, col, CELL_NEXT);
        }
    list_set_list_end(UPDATE_LIST);

    ReferenceStepper reference(soup);
    auto rule = run % 8 == 1 ? std::array<int16_t, GENE_COUNT>{} : random_rule(random, run);
    if (run % 8 == 1) {
      set_life(chromosome);
      for (int gene = 0; gene < GENE_COUNT; ++gene)
        rule[gene] = chromosome_gene_behaviour(chromosome, gene);
    }
    if (run % 4 == 2)
      rule[0] = BEHAVIOUR_ON;
    if (run % 4 == 3)
      rule[0] = BEHAVIOUR_FLIP;
    load_rule(chromosome, reference, rule);

    for (int generation = 0; generation < GENERATIONS; ++generation) {
      if (run % 2 == 1 && generation == GENERATIONS / 2)
        load_rule(chromosome, reference, random_rule(random, run));
      uint16_t count = generation_step(chromosome);
      reference.evaluate();
      std::string diff = difference(reference, chromosome, count);
      ASSERT_EQ(diff, "") << "run " << run << ", generation " << generation;
      reference.advance();
      ++generations_checked;
    }
  }
  EXPECT_EQ(generations_checked, RULES * GENERATIONS);
}

TESSORA_ON_EACH_ENGINE(OracleTest);

// The bit engine's sweep on each instruction set it was built for, against
// the reference: every one of the 512 arrangements of a 3 x 3 block centred
// on every column (so on each bit of each word, at each edge of a vector's
// lanes, and through each table a block can choose), under a rule and its
// opposite, so that each block's decision is seen both ways.
class KernelTargetsTest : public EngineTest {
protected:
  void SetUp() override {
    engine_use(EngineKind::BITS);
    EngineTest::SetUp();
  }
  void TearDown() override { engine_use(ENGINE_DEFAULT); }
};

TEST_F(KernelTargetsTest, EveryBlockOnEveryColumnIsDecidedByItsGene) {
  // Blocks tile the grid three rows and three columns apart; the centres'
  // columns step by three from `phase`, so three phases centre a block on
  // every column, and eight layouts bring each of the 512 blocks to each
  // centre.
  constexpr int BLOCK_ROWS = (GRID_ROWS - 2) / 3, LAYOUTS = 8, GENERATIONS = 3;
  static_assert(BLOCK_ROWS * LAYOUTS >= 512);
  std::mt19937 random(20270104);
  const std::array<int16_t, GENE_COUNT> rule = random_rule(random, 0);
  std::array<int16_t, GENE_COUNT> opposite;
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    opposite[gene] = rule[gene] == BEHAVIOUR_ON ? BEHAVIOUR_OFF : rule[gene] == BEHAVIOUR_OFF ? BEHAVIOUR_ON
                   : rule[gene] == BEHAVIOUR_KEEP ? BEHAVIOUR_FLIP : BEHAVIOUR_KEEP;
  const int ran = for_each_kernel_target([&] {
    for (int phase = 1; phase <= 3; ++phase)
      for (int layout = 0; layout < LAYOUTS; ++layout)
        for (const std::array<int16_t, GENE_COUNT>* chosen : {&rule, &std::as_const(opposite)}) {
          SCOPED_TRACE(testing::Message() << "phase " << phase << ", layout " << layout
                                          << (chosen == &rule ? "" : ", opposite rule"));
          SetUp();
          std::vector<uint8_t> seed(GRID_CELLS);
          for (int i = 0; i < BLOCK_ROWS; ++i)
            for (int j = 0; phase + 3 * j < GRID_COLS - 1; ++j) {
              const int block = (i + BLOCK_ROWS * layout + 7 * j) % 512, row = 2 + 3 * i, col = phase + 3 * j;
              for (int bit = 0; bit < 9; ++bit) {
                const int r = row - 1 + bit / 3, c = col - 1 + bit % 3;
                if ((block >> bit & 1) && r > 0 && r < GRID_ROWS - 1 && c > 0 && c < GRID_COLS - 1) {
                  seed[r * GRID_COLS + c] = 1;
                  grid_schedule_update(static_cast<int16_t>(r), static_cast<int16_t>(c), CELL_NEXT);
                }
              }
            }
          list_set_list_end(UPDATE_LIST);
          ReferenceStepper reference(seed);
          load_rule(chromosome, reference, *chosen);
          // The first difference on a target is enough; the next target
          // is tried still, so that each one at fault is named.
          EXPECT_EQ(first_difference(reference, chromosome, GENERATIONS,
                                     [](int generation) {
                                       EXPECT_TRUE(held_detail::bits_hold)
                                           << "the lists ran generation " << generation;
                                     }),
                    "");
        }
  });
  EXPECT_GT(ran, 0);
}

// A lone cell's block is nine cells with nine genes, each marked used by
// its first generation wherever the cell lies in its word.
TEST_F(KernelTargetsTest, ALoneCellOnAnyColumnMarksItsNineGenes) {
  std::array<bool, GENE_COUNT> nine{};
  for (int gene : {0, 1, 2, 4, 8, 16, 32, 64, 128})
    nine[gene] = true;
  const int ran = for_each_kernel_target([&] {
    for (int16_t col = 1; col < GRID_COLS - 1; ++col) {
      SetUp();
      set_life(chromosome);
      seed({{100, col}});
      generation_step(chromosome);
      std::array<bool, GENE_COUNT> used{};
      for (int gene = 0; gene < GENE_COUNT; ++gene)
        used[gene] = chromosome_gene_used(chromosome, gene);
      if (used != nine) {
        ADD_FAILURE() << "a lone cell in column " << col;
        return;
      }
    }
  });
  EXPECT_GT(ran, 0);
}

// Under a rule of all on genes each live cell grows a square, a column a
// generation; each front here crosses a word's edge, eastward from the word
// before and westward from the word after, into a word with no live cell:
// a word whose only change is its edge cell must have the word beside it
// decided again.
TEST_F(KernelTargetsTest, AFrontCrossesEachWordEdgeFromEitherSide) {
  constexpr int GENERATIONS = 8;
  const int ran = for_each_kernel_target([&] {
    SetUp();
    std::vector<uint8_t> seed(GRID_CELLS);
    int16_t row = 15;
    for (int16_t edge : {64, 128, 192})
      for (int16_t from : {-3, 2}) {
        seed[row * GRID_COLS + edge + from] = 1;
        grid_schedule_update(row, static_cast<int16_t>(edge + from), CELL_NEXT);
        row = static_cast<int16_t>(row + 30);
      }
    list_set_list_end(UPDATE_LIST);
    ReferenceStepper reference(seed);
    std::array<int16_t, GENE_COUNT> all_on;
    all_on.fill(BEHAVIOUR_ON);
    load_rule(chromosome, reference, all_on);
    EXPECT_EQ(first_difference(reference, chromosome, GENERATIONS, [](int) {}), "");
  });
  EXPECT_GT(ran, 0);
}

} // namespace
