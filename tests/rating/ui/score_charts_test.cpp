#include "rating/ui/score_charts.h"

#include <gtest/gtest.h>

#include <QImage>

#include "rating/indicators.h"
#include "tests/rating/hand_built_sheet.h"
#include "tests/support/scripted_platform.h"

namespace quarvel {
namespace {

TEST(ScoreCharts, TheBreakdownPictureHasTheSizeAskedAndSomethingDrawnInIt) {
  testing::ScriptedPlatform platform;
  SimulationWorkspace ws;
  ws.ReferenceYear = ws.YearLabel[1] = "2007";
  ws.Amount[1] = testing::HandBuiltSheet();
  const IndicatorRecord& set = DefaultIndicatorSet();
  for (int i = 1; i <= kIndicatorCount; ++i) {
    ws.Included[i] = true;
    ws.StandardValue[i] = set.StandardValue[i];
    ws.Coefficient[i] = set.Weight[i];
  }
  UpdateWeightSum(ws);
  const RatingOutcome outcome = ComputeRating(ws);
  const QImage picture = DrawBreakdown(BreakDownScore(ws, outcome), set, {640, 480});
  EXPECT_EQ(picture.size(), QSize(640, 480));
  // The chart area (below the class bands) holds bars, not only background.
  int drawn = 0;
  for (int y = 200; y < 440; y += 2) {
    for (int x = 200; x < 620; x += 2) drawn += picture.pixelColor(x, y) != QColor(Qt::white);
  }
  EXPECT_GT(drawn, 2000);
  const QImage trend =
      DrawChart(MakeTrendChart(TrendOf(ws, outcome, 1), set.Description[1]), {400, 300});
  EXPECT_EQ(trend.size(), QSize(400, 300));
}

}  // namespace
}  // namespace quarvel
