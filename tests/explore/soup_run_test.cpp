// Rules whose behaviour is known land in their classes, and the measures of
// a soup say what it did.
#include <gtest/gtest.h>

#include "explore/rule_trial.h"
#include "explore/seeds.h"
#include "tests/explore/rules.h"

namespace {

RuleMeasures trial(const RuleGenes& genes, int generations, int soups = 4) {
  RuleTrial trial(TrialSettings{soups, 0.5, generations});
  return trial.run(genes, seed_of_rule(1, 0)).measures;
}

TEST(SoupRun, AllOffDiesAtOnce) {
  const RuleMeasures rule = trial(every_gene(BEHAVIOUR_OFF), 100);
  EXPECT_EQ(rule.rule_class, RuleClass::DIES);
  EXPECT_EQ(rule.transient, 1); // generation 0 is the soup, generation 1 empty
  EXPECT_EQ(rule.population, 0);
  EXPECT_LT(rule.score, 0.05); // settling at once counts for next to nothing
}

TEST(SoupRun, AllKeepFreezesAtOnce) {
  const RuleMeasures rule = trial(every_gene(BEHAVIOUR_KEEP), 100);
  EXPECT_EQ(rule.rule_class, RuleClass::FREEZES);
  EXPECT_EQ(rule.period, 1);
  EXPECT_EQ(rule.transient, 0);
  EXPECT_EQ(rule.activity, 0);
  EXPECT_GT(rule.population, 400); // about half of the 32 x 32 square
}

TEST(SoupRun, AllOnFillsTheGrid) {
  const RuleMeasures rule = trial(every_gene(BEHAVIOUR_ON), 500);
  EXPECT_EQ(rule.rule_class, RuleClass::EXPLOSIVE);
  EXPECT_EQ(rule.filled, 4);
  // The soup grows a cell a generation each way: about 100 generations to
  // the farther edges of the grid.
  EXPECT_GT(rule.transient, 80);
  EXPECT_LT(rule.transient, 130);
}

TEST(SoupRun, ConwaysLifeSettlesLateIntoSmallPeriodsWithGlidersOnTheWay) {
  const RuleMeasures rule = trial(conway_genes(), 6000, 3);
  EXPECT_EQ(rule.rule_class, RuleClass::PERIODIC);
  EXPECT_GE(rule.period, 2);
  EXPECT_LE(rule.period, 30);
  EXPECT_GT(rule.transient, 300);
  EXPECT_GT(rule.objects.ships, 0);
  EXPECT_EQ(rule.objects.ship_period, 4);
  EXPECT_EQ(std::abs(rule.objects.ship_dx), 1);
  EXPECT_EQ(std::abs(rule.objects.ship_dy), 1);
  EXPECT_GT(rule.objects.oscillators, 0);
  EXPECT_GT(rule.score, 5);
}

TEST(SoupRun, ATranslatingRuleIsFoundMovingUntilTheEdgeEatsIt) {
  const RuleMeasures rule = trial(copy_west_genes(), 500);
  EXPECT_GE(rule.objects.ships, 1);
  EXPECT_EQ(rule.objects.ship_period, 1);
  EXPECT_EQ(rule.objects.ship_dx, 1);
  EXPECT_EQ(rule.objects.ship_dy, 0);
  // From the middle to the east edge is about 110 columns.
  EXPECT_EQ(rule.rule_class, RuleClass::DIES);
  EXPECT_GT(rule.transient, 100);
  EXPECT_LT(rule.transient, 150);
}

TEST(SoupRun, APeriodAsLongAsTheLongestToldIsFound) {
  // Found by a run of 1,000 totalistic rules: one of its soups repeats
  // every PERIOD_BOUND generations, the last one a generation is compared
  // with, and no sooner.
  static_assert(PERIOD_BOUND == 120);
  RuleTrial trial(TrialSettings{4, 0.5, 500});
  const RuleMeasures rule = trial.run(rule_totalistic_genes("1234568", "07"), 0x2a9756270ee43a1cu).measures;
  EXPECT_EQ(rule.rule_class, RuleClass::PERIODIC);
  EXPECT_EQ(rule.period, PERIOD_BOUND);
  EXPECT_EQ(rule.transient, 110);
}

TEST(SoupRun, TheSameRuleAndSeedGiveTheSameMeasuresWhateverRanBefore) {
  RuleTrial fresh(TrialSettings{2, 0.4, 300});
  RuleTrial used(TrialSettings{2, 0.4, 300});
  used.run(every_gene(BEHAVIOUR_ON), 5);
  used.run(conway_genes(), 9);
  const TrialResult a = fresh.run(conway_genes(), 77), b = used.run(conway_genes(), 77);
  EXPECT_EQ(a.curve, b.curve);
  EXPECT_EQ(a.measures.score, b.measures.score);
  EXPECT_EQ(a.measures.transient, b.measures.transient);
  EXPECT_TRUE(fresh.first_soup_end() == used.first_soup_end());
}

// A soup's generation 0 that is one object is followed through the soup
// rather than run alone: what the surveys count is what surveying each
// generation surveyed, alone, counts.
TEST(SoupRun, ASoupThatIsOneObjectIsCountedAsSurveyingItAloneCounts) {
  const struct {
    const char* what;
    RuleGenes genes;
    double density;
    int generations;
  } cases[] = {
      {"still at once", every_gene(BEHAVIOUR_KEEP), 0.5, 100},
      {"moving at once", copy_west_genes(), 0.5, 100},
      {"growing past the largest object", every_gene(BEHAVIOUR_ON), 0.5, 100},
      {"changing past the next survey", conway_genes(), 0.5, 300},
      {"ending before it could come back", conway_genes(), 0.5, 10},
      {"in many objects", every_gene(BEHAVIOUR_KEEP), 0.15, 100},
  };
  for (const auto& c : cases) {
    SoupRun soup(c.generations);
    ObjectFinder finder, alone;
    finder.start(c.genes);
    alone.start(c.genes);
    std::vector<GridBits> generations;
    const SoupRun::Watch watch = [&](int, const GridBits& cells) { generations.push_back(cells); };
    for (int k = 0; k < 4; ++k) {
      generations.clear();
      finder.soup(k);
      alone.soup(k);
      const SoupMeasures measures =
          soup.run(c.genes, c.density, seed_of_stream(7, SEED_STREAM_SOUP + k), finder, &watch);
      const int last = static_cast<int>(generations.size()) - 1;
      for (int t = 0; t <= last; ++t) {
        const int population = soup.populations()[t];
        const bool surveyed = t < last
                                  ? t % SURVEY_INTERVAL == 0
                                  : measures.outcome != SoupOutcome::DIES && measures.outcome != SoupOutcome::FILLS;
        if (surveyed && population <= SURVEY_POPULATION)
          alone.survey(generations[t]);
      }
    }
    ASSERT_EQ(finder.sightings().size(), alone.sightings().size()) << c.what;
    for (std::size_t i = 0; i < alone.sightings().size(); ++i) {
      EXPECT_EQ(finder.sightings()[i].code, alone.sightings()[i].code) << c.what;
      EXPECT_EQ(finder.sightings()[i].count, alone.sightings()[i].count) << c.what;
      EXPECT_EQ(finder.sightings()[i].first_soup, alone.sightings()[i].first_soup) << c.what;
    }
    const ObjectCensus &followed = finder.census(), &expected = alone.census();
    EXPECT_EQ(followed.oscillators, expected.oscillators) << c.what;
    EXPECT_EQ(followed.oscillator_period, expected.oscillator_period) << c.what;
    EXPECT_EQ(followed.ships, expected.ships) << c.what;
    EXPECT_EQ(followed.ship_period, expected.ship_period) << c.what;
    EXPECT_EQ(followed.ship_dx, expected.ship_dx) << c.what;
    EXPECT_EQ(followed.ship_dy, expected.ship_dy) << c.what;
  }
}

TEST(SoupRun, TheDensityIsTheFractionOfTheSquareSetUp) {
  for (const double density : {0.1, 0.5, 0.9}) {
    RuleTrial frozen(TrialSettings{8, density, 10});
    const int cells = frozen.run(every_gene(BEHAVIOUR_KEEP), 3).measures.population;
    EXPECT_NEAR(cells, density * SOUP_SIDE * SOUP_SIDE, 0.1 * SOUP_SIDE * SOUP_SIDE) << density;
  }
}

} // namespace
