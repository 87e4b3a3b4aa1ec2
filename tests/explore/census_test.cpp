// Canonical codes of objects and the census of a rule's soups.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "explore/census.h"
#include "explore/classify.h"
#include "explore/object_codes.h"
#include "explore/rule_trial.h"
#include "explore/seeds.h"
#include "tests/explore/rules.h"

namespace {

// A '*' in column c sets bit c, so the leftmost column is the lowest bit: ".*." gives 2 and "***"
// gives 7. Height counts every picture row, blank ones too, but width ends at the last '*'.
Shape shape_of(const std::vector<std::string>& picture) {
  Shape shape;
  shape.height = static_cast<int>(picture.size());
  for (int r = 0; r < shape.height; ++r)
    for (std::size_t c = 0; c < picture[r].size(); ++c)
      if (picture[r][c] == '*') {
        shape.rows[r] |= uint64_t{1} << c;
        shape.width = std::max(shape.width, static_cast<int>(c) + 1);
      }
  return shape;
}

// The generations of a shape run alone under the rule, from generation 0.
std::vector<Shape> phases_of(const RuleGenes& genes, const Shape& shape, int count) {
  SoupEngine engine;
  engine.start(genes);
  for (int r = 0; r < shape.height; ++r)
    for (int c = 0; c < shape.width; ++c)
      if (shape.rows[r] >> c & 1)
        engine.seed(static_cast<int16_t>(90 + r), static_cast<int16_t>(120 + c));
  std::vector<Shape> phases;
  GridBits bits{};
  for (int t = 0; t < count; ++t) {
    engine.step();
    engine.take_decided(bits);
    // Keeps only the part inside the box, so a spaceship's phases lose their travel and the caller
    // can place each one where it likes.
    phases.push_back(shape_in(bits, bits.box()));
  }
  return phases;
}

// The codes a survey gives the shape placed alone at (row, col).
std::vector<std::string> codes_found(const RuleGenes& genes, const Shape& shape, int row, int col) {
  GridBits bits{};
  for (int r = 0; r < shape.height; ++r)
    for (int c = 0; c < shape.width; ++c)
      if (shape.rows[r] >> c & 1)
        bits.set(row + r, col + c);
  ObjectFinder finder;
  // The finder needs the rule as well as the cells: a code such as p2_7 holds a period, which a
  // single picture cannot show.
  finder.start(genes);
  finder.survey(bits);
  std::vector<std::string> codes;
  for (const ObjectSighting& sighting : finder.sightings())
    codes.push_back(sighting.code);
  return codes;
}

// 48 cells in bars of three. The outermost bars touch no other bar, yet the survey must report
// them all as one object.
const std::vector<std::string> PULSAR = {
    "..***...***..", ".............", "*....*.*....*", "*....*.*....*", "*....*.*....*", "..***...***..",
    ".............", "..***...***..", "*....*.*....*", "*....*.*....*", "*....*.*....*", ".............",
    "..***...***.."};

TEST(ObjectCodes, KnownObjectsHaveOneCodeInEveryPhasePositionAndOrientation) {
  const struct {
    std::vector<std::string> picture;
    int period;
    // After the prefix come the rows in hexadecimal, lowest bit leftmost: s_6.9.6 is ".**.",
    // "*..*", ".**.". A moving object's prefix also holds its period and its shift in columns and
    // rows, so m4_-1_1 moves one column west and one row down in four generations.
    std::string code; // empty: any, the same for all
    ObjectKind kind;
  } cases[] = {
      {{"***"}, 2, "p2_7", ObjectKind::OSCILLATOR},
      {{".*.", "..*", "***"}, 4, "m4_-1_1_1.5.3", ObjectKind::SPACESHIP},
      {{".*..*", "*....", "*...*", "****."}, 4, "m4_2_0_6.f.1b.c", ObjectKind::SPACESHIP},
      {PULSAR, 3, "", ObjectKind::OSCILLATOR},
      {{".**.", "*..*", ".**."}, 1, "s_6.9.6", ObjectKind::STILL_LIFE},
  };
  for (const auto& c : cases) {
    const std::vector<Shape> phases = phases_of(conway_genes(), shape_of(c.picture), c.period);
    std::string code = c.code;
    for (int phase = 0; phase < c.period; ++phase)
      for (int t = 0; t < 8; ++t) {
        // Phase, symmetry and place all change together, so a code that depended on any of them
        // would differ between rounds.
        const std::vector<std::string> found =
            codes_found(conway_genes(), shape_transformed(phases[phase], t), 40 + 7 * t, 30 + 11 * phase);
        // Must stop the test here, since found[0] is read next. Two codes would mean the object
        // was split.
        ASSERT_EQ(found.size(), 1u) << c.picture[0] << " phase " << phase << " symmetry " << t;
        // With no code given, the first sighting sets it and the rest must agree: for the pulsar,
        // 3 phases by 8 symmetries make 24 sightings.
        if (code.empty())
          code = found[0];
        EXPECT_EQ(found[0], code) << c.picture[0] << " phase " << phase << " symmetry " << t;
      }
    const std::optional<ObjectCode> read = object_code_read(code);
    ASSERT_TRUE(read) << code;
    EXPECT_EQ(read->kind, c.kind) << code;
    EXPECT_EQ(read->period, c.period) << code;
  }
}

TEST(ObjectCodes, ARuleThatIsNotIsotropicKeepsMirrorImagesApart) {
  // Every cell keeps its state, but for a chiral arrangement of five
  // neighbours (NW, W, SW, SE, E: never met by four cells) and its turns.
  RuleGenes turned_only = every_gene(BEHAVIOUR_KEEP);
  // Unturned, this is gene 128 + 1 + 16 + 2 + 8 = 155. It has a cell on each side of its 3 x 3
  // box, so a turn cannot shift it against the weights below.
  const Shape arrangement = shape_of({"*..", "*.*", "*.*"});
  for (int t = 0; t < 4; ++t) {
    const Shape turned = shape_transformed(arrangement, t);
    // NW 128, N 64, NE 32, E 16, SE 8, S 4, SW 2, W 1.
    const int bits[3][3] = {{128, 64, 32}, {1, 0, 16}, {2, 4, 8}};
    int gene = 0;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        gene |= turned.rows[r] >> c & 1 ? bits[r][c] : 0;
    turned_only[gene] = BEHAVIOUR_ON;
  }
  // Bit t stands for transformation t: the four turns are kept and the four mirrorings are not.
  EXPECT_EQ(rule_symmetries(turned_only), 0x0F);
  EXPECT_EQ(rule_symmetries(every_gene(BEHAVIOUR_KEEP)), ALL_SYMMETRIES);
  EXPECT_EQ(rule_symmetries(conway_genes()), ALL_SYMMETRIES);
  EXPECT_EQ(rule_symmetries(copy_west_genes()), 1 | 1 << 6); // itself, and north and south swapped

  // No turn of an L gives its mirror image. With four cells it never meets the five-neighbour
  // genes, so it stands still under both rules used here.
  const Shape L = shape_of({"*.", "*.", "**"});
  const Shape mirrored = shape_transformed(L, 4);
  const std::string code = codes_found(turned_only, L, 50, 50).at(0);
  EXPECT_EQ(codes_found(turned_only, shape_transformed(L, 1), 50, 50).at(0), code);
  EXPECT_EQ(codes_found(turned_only, shape_transformed(L, 3), 80, 90).at(0), code);
  EXPECT_NE(codes_found(turned_only, mirrored, 50, 50).at(0), code);
  // The same pair shares a code under a fully symmetric rule, so it is the rule and not the shape
  // that parted them above.
  EXPECT_EQ(codes_found(every_gene(BEHAVIOUR_KEEP), mirrored, 50, 50).at(0),
            codes_found(every_gene(BEHAVIOUR_KEEP), L, 50, 50).at(0));
}

TEST(Census, ConwaysLifeSoupsShowTheBlockTheBlinkerAndTheGliderMostOften) {
  RuleTrial trial({64, 0.5, 1500});
  trial.run(conway_genes(), seed_of_rule(1, 0));
  std::map<ObjectKind, ObjectSighting> commonest;
  for (const ObjectSighting& sighting : trial.sightings()) {
    const ObjectKind kind = object_code_read(sighting.code)->kind;
    if (sighting.count > commonest[kind].count)
      commonest[kind] = sighting;
  }
  EXPECT_EQ(commonest[ObjectKind::STILL_LIFE].code, "s_3.3");
  EXPECT_EQ(commonest[ObjectKind::OSCILLATOR].code, "p2_7");
  EXPECT_EQ(commonest[ObjectKind::SPACESHIP].code, "m4_-1_1_1.5.3");
}

TEST(Census, TheScoreTellsApartRulesAtEveryCapByTheirObjectsThenTheirLateActivity) {
  // Two soups running quietly at the last generation, every cap reached.
  SoupMeasures soup;
  soup.outcome = SoupOutcome::RUNS;
  soup.settled = 500;
  soup.final = 300;
  soup.late_activity = 0.004;
  const std::vector<SoupMeasures> soups(2, soup);
  // The same counts go into every call, so the scores can differ only through the sightings and,
  // at the end, the late activity.
  const ObjectCensus caps{4, 2, 3, 4, 1, 1};
  const std::vector<ObjectSighting> two = {{"s_3.3", 10, 0}, {"p2_7", 5, 0}};
  const std::vector<ObjectSighting> more_often = {{"s_3.3", 40, 0}, {"p2_7", 5, 0}};
  // The block is back to 10 sightings from 40, yet this list must score above more_often: a
  // further code outweighs 30 more sightings of a known one.
  const std::vector<ObjectSighting> three = {{"s_3.3", 10, 0}, {"p2_7", 5, 0}, {"s_6.9.6", 5, 1}};
  const double scores[] = {rule_measures(soups, caps, {}, 500).score, rule_measures(soups, caps, two, 500).score,
                           rule_measures(soups, caps, more_often, 500).score,
                           rule_measures(soups, caps, three, 500).score};
  EXPECT_GT(scores[0], 10);
  for (int i = 1; i < 4; ++i)
    EXPECT_GT(scores[i], scores[i - 1] + 1e-4) << i; // apart in rules.csv's six decimals
  // The empty list already scores above 10, so all that the sightings add stays below 0.1.
  EXPECT_LT(scores[3], 10.1);
  std::vector<SoupMeasures> busier = soups;
  // Raises the mean late activity of the two soups from 0.004 to 0.005. The margin asked for is a
  // tenth of the one for objects.
  busier[1].late_activity = 0.006;
  EXPECT_GT(rule_measures(busier, caps, two, 500).score, scores[1] + 1e-5);
}

// An objects line reads rule, code, count, soup. Kind, period, shift and cells in the output come
// from the code alone: 1.5.3 has 1 + 2 + 2 = 5 cells.
TEST(Census, LinesAddUpByCodeKeepingTheFirstRuleAndSoup) {
  Census run;
  for (const char* line : {"3,s_3.3,5,2", "3,p2_7,1,1", "8,p2_7,4,3", "9,m4_-1_1_1.5.3,2,1"})
    ASSERT_TRUE(run.add_objects_line(line)) << line;
  // An unknown prefix and a missing field are refused, and the text below shows that neither line
  // left a trace.
  EXPECT_FALSE(run.add_objects_line("9,x2_7,2,1"));
  EXPECT_FALSE(run.add_objects_line("9,p2_7,2"));
  const std::string text = run.text(false);
  EXPECT_EQ(text, std::string(CENSUS_HEADER) +
                      "s_3.3,still life,1,0,0,4,5,1,3,2\n"
                      "p2_7,oscillator,2,0,0,3,5,2,3,1\n"
                      "m4_-1_1_1.5.3,spaceship,4,-1,1,5,2,1,9,1\n");
  // Merging adds both counts and rules: p2_7 gets 5 + 9 = 14 and 2 + 3 = 5. Its first run, rule
  // and soup stay those of the text added first, though the second names a lower rule. Lines are
  // not sorted by count, as 14 still follows 5.
  Census runs;
  ASSERT_TRUE(runs.add_census_text(text, "one"));
  ASSERT_TRUE(runs.add_census_text(std::string(CENSUS_HEADER) + "p2_7,oscillator,2,0,0,3,9,3,0,1\n", "two,b"));
  EXPECT_FALSE(runs.add_census_text("code\n", "three"));
  EXPECT_EQ(runs.text(true), "code,kind,period,dx,dy,cells,count,rules,first_run,first_rule,first_soup\n"
                             "s_3.3,still life,1,0,0,4,5,1,one,3,2\n"
                             "p2_7,oscillator,2,0,0,3,14,5,one,3,1\n"
                             "m4_-1_1_1.5.3,spaceship,4,-1,1,5,2,1,one,9,1\n");
}

} // namespace
