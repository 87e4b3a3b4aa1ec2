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

TEST(SoupRun, TheDensityIsTheFractionOfTheSquareSetUp) {
  for (const double density : {0.1, 0.5, 0.9}) {
    RuleTrial frozen(TrialSettings{8, density, 10});
    const int cells = frozen.run(every_gene(BEHAVIOUR_KEEP), 3).measures.population;
    EXPECT_NEAR(cells, density * SOUP_SIDE * SOUP_SIDE, 0.1 * SOUP_SIDE * SOUP_SIDE) << density;
  }
}

} // namespace
