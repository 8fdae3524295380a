#include "rating/indicators.h"

#include <gtest/gtest.h>

#include "tests/rating/hand_built_sheet.h"

namespace quarvel {
namespace {

FixedPoint4 Fixed(double value) { return *FixedPoint4::FromDouble(value); }

// A workspace with `columns` years in use and every indicator included at
// the given standard value.
SimulationWorkspace Workspace(int columns, double standard = 1.0) {
  SimulationWorkspace ws;
  for (int k = 1; k <= columns; ++k) ws.YearLabel[k] = std::to_string(2004 + k);
  for (int i = 1; i <= kIndicatorCount; ++i) {
    ws.StandardValue[i] = standard;
    ws.Included[i] = true;
  }
  return ws;
}

TEST(ComputeIndicators, TheFifteenIndicatorsOfAHandBuiltSheet) {
  SimulationWorkspace ws = Workspace(1);
  ws.Amount[1] = testing::HandBuiltSheet();
  ComputeIndicators(ws);
  // With every standard at 1 the relative deviation is (value - 1) in
  // percent, reversed for indicator 9, whose lower values are better.
  for (int i = 1; i <= kIndicatorCount; ++i) {
    const double value = testing::kHandBuiltIndicators[i];
    EXPECT_EQ(ws.IndicatorValue[1][i], Fixed(value)) << i;
    const double deviation = i == 9 ? 1 - value : value - 1;
    EXPECT_EQ(ws.RelativeDeviation[1][i], Fixed(100 * deviation)) << i;
    EXPECT_EQ(ws.MeanDeviation[i], Fixed(100 * deviation)) << i;
  }
  EXPECT_FALSE(FindMissingAmounts(ws));
}

TEST(ComputeIndicators, EquityOverFixedAssets) {
  SimulationWorkspace ws = Workspace(1);
  ws.Amount[1][82] = Fixed(500'000);
  ws.Amount[1][26] = Fixed(400'000);
  ComputeIndicators(ws);
  EXPECT_EQ(ws.IndicatorValue[1][1], Fixed(1.25));
  EXPECT_EQ(ws.Deviation[1][1], Fixed(0.25));
  EXPECT_EQ(ws.RelativeDeviation[1][1], Fixed(25));
  EXPECT_EQ(ws.MeanDeviation[1], Fixed(25));
}

TEST(ComputeIndicators, TheShareOfCurrentLiabilitiesCountsBetterBelowItsStandard) {
  SimulationWorkspace ws = Workspace(1);
  ws.StandardValue[9] = 0.33;
  ws.Amount[1][57] = Fixed(250);
  ws.Amount[1][82] = Fixed(500);
  ws.Amount[1][71] = Fixed(250);
  ComputeIndicators(ws);
  EXPECT_EQ(ws.IndicatorValue[1][9], Fixed(0.25));
  EXPECT_EQ(ws.Deviation[1][9], Fixed(0.08));
  EXPECT_EQ(ws.RelativeDeviation[1][9], Fixed(24.2424));
}

TEST(ComputeIndicators, ZeroDenominatorsAndAllZeroColumns) {
  SimulationWorkspace ws = Workspace(1, 0.5);
  ComputeIndicators(ws);
  for (int i = 1; i <= kIndicatorCount; ++i) {
    EXPECT_TRUE(ws.IndicatorValue[1][i].IsZero()) << i;
    EXPECT_EQ(ws.RelativeDeviation[1][i], Fixed(i == 9 ? 100 : -100)) << i;
  }
  EXPECT_EQ(ws.Deviation[1][1], Fixed(-0.5));
  EXPECT_EQ(ws.Deviation[1][9], Fixed(0.5));
  EXPECT_TRUE(FindMissingAmounts(ws));

  ws.StandardValue[3] = 0;  // a zero standard value leaves the relative deviation 0
  ComputeIndicators(ws);
  EXPECT_TRUE(ws.RelativeDeviation[1][3].IsZero());
}

TEST(ComputeIndicators, AtStandardEverywhereGivesZeroDeviations) {
  SimulationWorkspace ws = Workspace(2);
  for (int k = 1; k <= 2; ++k) {
    ws.Amount[k][82] = Fixed(300);
    ws.Amount[k][26] = Fixed(300);
  }
  ComputeIndicators(ws);
  EXPECT_EQ(ws.IndicatorValue[2][1], Fixed(1));
  EXPECT_TRUE(ws.Deviation[2][1].IsZero());
  EXPECT_TRUE(ws.MeanDeviation[1].IsZero());
}

TEST(ComputeIndicators, MeansOverTheYears) {
  SimulationWorkspace ws = Workspace(3);
  const double equity[] = {0, 120, 90, 150};  // fixed assets 100: +20 %, -10 %, +50 %
  for (int k = 1; k <= 3; ++k) {
    ws.Amount[k][82] = Fixed(equity[k]);
    ws.Amount[k][26] = Fixed(100);
  }
  ComputeIndicators(ws);
  EXPECT_EQ(ws.MeanDeviation[1], Fixed(20));  // (20 - 10 + 50) / 3

  ws.YearLabel[2].clear();
  ws.YearLabel[3].clear();
  ComputeIndicators(ws);
  EXPECT_EQ(ws.MeanDeviation[1], Fixed(20));  // one column: divided by 1
  EXPECT_TRUE(ws.RelativeDeviation[2][1].IsZero());

  ws = Workspace(3);
  for (int k = 1; k <= 3; ++k) {
    ws.Amount[k][82] = Fixed(equity[k]);
    ws.Amount[k][26] = Fixed(100);
  }
  ws.Mean = MeanMode::kWeighted;
  ws.YearWeight = {0, 0.5, 0.3, 0.2, 0, 0, 0};
  ComputeIndicators(ws);
  EXPECT_EQ(ws.MeanDeviation[1], Fixed(0.5 * 20 + 0.3 * -10 + 0.2 * 50));

  ws.Mean = MeanMode::kNone;
  ComputeIndicators(ws);
  EXPECT_TRUE(ws.MeanDeviation[1].IsZero());
}

TEST(ComputeIndicators, ExcludedIndicatorsEndAtZero) {
  SimulationWorkspace ws = Workspace(1);
  ws.Amount[1][82] = Fixed(500);
  ws.Amount[1][26] = Fixed(400);
  ws.Included[1] = false;
  ComputeIndicators(ws);
  EXPECT_TRUE(ws.IndicatorValue[1][1].IsZero());
  EXPECT_TRUE(ws.Deviation[1][1].IsZero());
  EXPECT_TRUE(ws.RelativeDeviation[1][1].IsZero());
  EXPECT_TRUE(ws.MeanDeviation[1].IsZero());
}

TEST(FindMissingAmounts, OnlyIncludedIndicatorsInColumnsInUse) {
  SimulationWorkspace ws = Workspace(1);
  for (int i = 2; i <= kIndicatorCount; ++i) ws.Included[i] = false;
  ws.Amount[1][82] = Fixed(1);
  EXPECT_TRUE(FindMissingAmounts(ws));  // fixed assets missing
  ws.Amount[1][26] = Fixed(1);
  EXPECT_FALSE(FindMissingAmounts(ws));
  ws.Included[14] = true;  // inventories and revenues missing
  EXPECT_TRUE(FindMissingAmounts(ws));
}

}  // namespace
}  // namespace quarvel
