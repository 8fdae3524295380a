#include "rating/rating.h"

#include <gtest/gtest.h>

#include "rating/indicators.h"
#include "tests/rating/hand_built_sheet.h"
#include "tests/support/scripted_platform.h"

namespace quarvel {
namespace {

using testing::ShownMessage;

FixedPoint4 Fixed(double value) { return *FixedPoint4::FromDouble(value); }

constexpr const char* kMissingAmounts =
    "Non risultano inseriti nel bilancio uno o più importi. Il calcolo potrebbe dare un "
    "risultato non veritiero. Gli indici non interessati all'analisi possono essere "
    "deselezionati.";

// One year in which every amount the indicators use is present.
SimulationWorkspace CompleteWorkspace() {
  SimulationWorkspace ws;
  ws.ReferenceYear = "2007";
  ws.YearLabel[1] = "2007";
  ws.Amount[1] = testing::HandBuiltSheet();
  for (int i = 1; i <= kIndicatorCount; ++i) {
    ws.Included[i] = true;
    ws.StandardValue[i] = 1;
    ws.Coefficient[i] = DefaultIndicatorSet().Weight[i];
  }
  UpdateWeightSum(ws);
  return ws;
}

// Only indicator 1 counts (coefficient 1), standard 1 and fixed assets 100:
// the equity is the indicator's value in percent of its standard.
SimulationWorkspace OnlyIndicatorOne(double equity) {
  SimulationWorkspace ws;
  ws.ReferenceYear = ws.YearLabel[1] = "2007";
  ws.Amount[1][82] = Fixed(equity);
  ws.Amount[1][26] = Fixed(100);
  ws.Included[1] = true;
  ws.StandardValue[1] = 1;
  ws.Coefficient[1] = 1;
  UpdateWeightSum(ws);
  return ws;
}

TEST(Rating, EveryIndicatorAtItsStandardRatesFiftyClassD) {
  testing::ScriptedPlatform platform;
  SimulationWorkspace ws = CompleteWorkspace();
  // Standard values worked out by hand: every indicator exactly at its standard.
  for (int i = 1; i <= kIndicatorCount; ++i) ws.StandardValue[i] = testing::kHandBuiltIndicators[i];
  ws.Modified = 1;
  const RatingOutcome outcome = ComputeRating(ws);
  EXPECT_TRUE(platform.messages.empty());
  ASSERT_TRUE(outcome.rated);
  EXPECT_EQ(ws.Modified, 0);
  for (int i = 1; i <= kIndicatorCount; ++i) {
    EXPECT_EQ(outcome.indicators[i].grade, "D - Media") << i;
    EXPECT_EQ(outcome.indicators[i].meanDeviation, "0,0000") << i;
    EXPECT_EQ(ws.IndicatorScore[i], Fixed(0.5)) << i;
  }
  ASSERT_TRUE(outcome.shownClass.has_value());
  EXPECT_EQ(outcome.shownClass->letter, "D");
  EXPECT_EQ(outcome.shownClass->score, "50,00");
  EXPECT_EQ(outcome.shownClass->spGrade, "BBB+  BBB  BBB-");
  EXPECT_EQ(outcome.shownClass->description,
            "Qualità media.\rAzienda con un'adeguata probabilità di rimborso del capitale e di "
            "pagamento degli interessi nell'immediato. Tuttavia, la presenza di condizioni "
            "economiche sfavorevoli può alterare notevolmente la capacità di onorare le "
            "obbligazioni future.");
}

TEST(Rating, GradesScoresAndClassesOfOneIndicator) {
  struct Case {
    double equity;
    const char* grade;
    Rgb background;
    double score;
    const char* shownScore;
    const char* letter;
  };
  const Case cases[] = {
      {130, "B - Alta", kWhite, 0.65, "65,00", "C"},
      {105, "C - Medio alta", kWhite, 0.525, "52,50", "D"},
      {90, "E - Medio bassa", {255, 255, 128}, 0.45, "45,00", "D"},
      {40, "G - Molto bassa", {255, 0, 0}, 0.2, "20,00", "F"},
      {250, "A - Molto alta", kWhite, 1, "100,00", "A"},
      {-50, "G - Molto bassa", {255, 0, 0}, 0, "0,00", "H"},
  };
  for (const Case& c : cases) {
    testing::ScriptedPlatform platform;
    SimulationWorkspace ws = OnlyIndicatorOne(c.equity);
    const RatingOutcome outcome = ComputeRating(ws);
    ASSERT_TRUE(outcome.rated) << c.equity;
    EXPECT_EQ(outcome.indicators[1].grade, c.grade) << c.equity;
    EXPECT_EQ(outcome.indicators[1].gradeBackground, c.background) << c.equity;
    EXPECT_EQ(outcome.indicators[1].meanBackground, kWhite);
    EXPECT_EQ(ws.IndicatorScore[1], Fixed(c.score)) << c.equity;
    ASSERT_TRUE(outcome.shownClass.has_value()) << c.equity;
    EXPECT_EQ(outcome.shownClass->score, c.shownScore) << c.equity;
    EXPECT_EQ(outcome.shownClass->letter, c.letter) << c.equity;
    // Excluded indicators show nothing, on grey.
    EXPECT_EQ(outcome.indicators[2].grade, "");
    EXPECT_EQ(outcome.indicators[2].meanDeviation, "");
    EXPECT_EQ(outcome.indicators[2].gradeBackground, kExcludedGrey);
  }
}

TEST(Rating, GradeBoundaries) {
  const std::pair<double, const char*> cases[] = {
      {50.0001, "A - Molto alta"},   {50, "B - Alta"},
      {20.0001, "B - Alta"},         {20, "C - Medio alta"},
      {0.0001, "C - Medio alta"},    {0, "D - Media"},
      {-0.0001, "E - Medio bassa"},  {-20, "E - Medio bassa"},
      {-20.0001, "F - Bassa"},       {-50, "F - Bassa"},
      {-50.0001, "G - Molto bassa"},
  };
  for (auto [mean, grade] : cases) EXPECT_STREQ(GradeFor(Fixed(mean)).text, grade) << mean;
}

TEST(Rating, ClassBands) {
  const std::pair<double, const char*> cases[] = {
      {100, "A"},   {90, "A"}, {89.99, "B"}, {75, "B"},    {74.99, "C"}, {60, "C"},   {45, "D"},
      {44.99, "E"}, {30, "E"}, {20, "F"},    {19.99, "G"}, {10, "G"},    {9.99, "H"}, {0, "H"},
  };
  for (auto [score, letter] : cases) {
    const auto ratingClass = ClassForScore(Fixed(score));
    ASSERT_TRUE(ratingClass.has_value()) << score;
    EXPECT_STREQ(ratingClass->letter, letter) << score;
  }
  EXPECT_FALSE(ClassForScore(Fixed(100.01)).has_value());
  EXPECT_FALSE(ClassForScore(Fixed(-0.01)).has_value());
  EXPECT_EQ(ClassDescriptionText(*ClassForScore(Fixed(5))), "Azienda in stato di fallimento.");
  EXPECT_EQ(ClassDescriptionText(*ClassForScore(Fixed(50))).substr(0, 16), "Qualità media.\r");
}

TEST(Rating, ChecksComeInOrderAndLeaveEverythingAsItWas) {
  struct Case {
    void (*prepare)(SimulationWorkspace&);
    const char* message;
  };
  const Case cases[] = {
      {[](SimulationWorkspace& ws) {
         ws.ReferenceYear.clear();
         ws.Amount[1] = {};
       },
       "Non è stato inserito nessun anno di riferimento"},
      {[](SimulationWorkspace& ws) {
         ws.Amount[1] = {};
         ws.Coefficient[1] = 0.5;
       },
       "Non è stato inserito nessun importo"},
      {[](SimulationWorkspace& ws) {
         ws.Coefficient[1] = 0.5;
         UpdateWeightSum(ws);
       },
       "La somma dei coefficienti di ponderazione deve essere uguale ad 1"},
      {[](SimulationWorkspace& ws) {
         ws.Mean = MeanMode::kWeighted;
         ws.YearWeight[1] = 0.9;
         ws.StandardValue[2] = 0;
       },
       "La somma dei coefficienti per il calcolo della media anni ponderata deve essere uguale "
       "ad 1"},
      {[](SimulationWorkspace& ws) {
         ws.StandardValue[5] = 0;
         ws.Coefficient[3] = 0;
       },
       "Non sono stati inseriti tutti i valori standard"},
      {[](SimulationWorkspace& ws) {
         ws.Coefficient[3] = 0;
         ws.Coefficient[4] += DefaultIndicatorSet().Weight[3];
         UpdateWeightSum(ws);
       },
       "Non sono stati inseriti tutti i coefficienti di ponderazione"},
  };
  for (const Case& c : cases) {
    testing::ScriptedPlatform platform;
    SimulationWorkspace ws = CompleteWorkspace();
    ws.Modified = 1;
    c.prepare(ws);
    const RatingOutcome outcome = ComputeRating(ws);
    EXPECT_FALSE(outcome.rated) << c.message;
    EXPECT_EQ(platform.messages, (std::vector<ShownMessage>{{c.message, 48, ""}}));
    EXPECT_EQ(ws.Modified, 1);
    EXPECT_TRUE(ws.MeanDeviation[1].IsZero());
  }
}

TEST(Rating, YearWeightsAreIgnoredWithTheArithmeticMean) {
  testing::ScriptedPlatform platform;
  SimulationWorkspace ws = CompleteWorkspace();
  ws.YearWeight[1] = 7;
  EXPECT_TRUE(ComputeRating(ws).rated);
  EXPECT_TRUE(platform.messages.empty());
}

TEST(Rating, AMissingAmountInformsAndStillRates) {
  testing::ScriptedPlatform platform;
  SimulationWorkspace ws = CompleteWorkspace();
  ws.Amount[1][20] = FixedPoint4();
  ComputeTotals(ws.Amount[1]);
  const RatingOutcome outcome = ComputeRating(ws);
  EXPECT_EQ(platform.messages, (std::vector<ShownMessage>{{kMissingAmounts, 64, ""}}));
  EXPECT_TRUE(outcome.rated);
  EXPECT_TRUE(outcome.shownClass.has_value());
}

TEST(Rating, AScoreOutsideEveryBandLeavesTheClassAsShown) {
  testing::ScriptedPlatform platform;
  SimulationWorkspace ws = OnlyIndicatorOne(250);
  ws.Included[2] = true;
  ws.StandardValue[2] = 10;  // 2.5 against 10: 75 % below, score 0.125
  ws.Coefficient[1] = 2;
  ws.Coefficient[2] = -1;
  UpdateWeightSum(ws);
  const RatingOutcome outcome = ComputeRating(ws);
  EXPECT_TRUE(outcome.rated);
  EXPECT_FALSE(outcome.shownClass.has_value());
}

}  // namespace
}  // namespace quarvel
