#include "rating/score_breakdown.h"

#include <algorithm>

namespace quarvel {
namespace {

// A score in hundredths (9000 for 90.00) as a FixedPoint4.
FixedPoint4 FromHundredths(std::int64_t hundredths) {
  return FixedPoint4::FromRaw(hundredths * 100);
}

// The bands as the rating knows them, through its own classification.
std::vector<ClassBand> Bands() {
  std::vector<ClassBand> bands;
  for (std::int64_t hundredths = 0; hundredths <= 10000; ++hundredths) {
    const std::optional<RatingClass> found = ClassForScore(FromHundredths(hundredths));
    if (!found) continue;
    if (bands.empty() || bands.back().letter != found->letter) {
      bands.push_back({found->letter, FromHundredths(found->lowestScore),
                       FromHundredths(std::min<std::int64_t>(found->highestScore, 10000))});
    }
  }
  return bands;
}

}  // namespace

std::vector<ClassBand> ClassBands() {
  static const std::vector<ClassBand> bands = Bands();
  return bands;
}

ScoreBreakdown BreakDownScore(const SimulationWorkspace& ws, const RatingOutcome& outcome) {
  ScoreBreakdown breakdown;
  breakdown.score = outcome.score;
  if (outcome.shownClass) breakdown.classLetter = outcome.shownClass->letter;
  for (int i = 1; i <= kIndicatorCount; ++i) {
    IndicatorContribution contribution;
    contribution.indicator = i;
    contribution.included = ws.Included[i];
    // The score is 100 × the sum of the weighted scores: each one × 100 is
    // its share, to the same four decimals.
    std::int64_t points = 0;
    if (__builtin_mul_overflow(ws.WeightedScore[i].Raw(), std::int64_t{100}, &points)) points = 0;
    contribution.points = FixedPoint4::FromRaw(points);
    contribution.maximum =
        FixedPoint4::FromStoredDouble(ws.Coefficient[i] * 100).value_or(FixedPoint4());
    contribution.grade = outcome.indicators[i].grade;
    contribution.colour = outcome.indicators[i].gradeBackground;
    breakdown.contributions.push_back(contribution);
  }
  std::stable_sort(breakdown.contributions.begin(), breakdown.contributions.end(),
                   [](const IndicatorContribution& a, const IndicatorContribution& b) {
                     if (a.included != b.included) return a.included;
                     return a.points > b.points;
                   });
  const std::vector<ClassBand> bands = ClassBands();
  for (std::size_t b = 0; b < bands.size(); ++b) {
    const bool top = b + 1 == bands.size();
    if (outcome.score < bands[b].lowest || (!top && !(outcome.score < bands[b].highest))) continue;
    if (!top) breakdown.toClassAbove = bands[b].highest.Minus(outcome.score);
    if (b > 0) {
      breakdown.toClassBelow = outcome.score.Minus(bands[b].lowest)
                                   .value_or(FixedPoint4())
                                   .Plus(FixedPoint4::FromRaw(100));  // one hundredth more
    }
  }
  return breakdown;
}

IndicatorTrend TrendOf(const SimulationWorkspace& ws, const RatingOutcome& outcome, int indicator) {
  IndicatorTrend trend;
  trend.indicator = indicator;
  for (int k = 1; k <= kYearColumns; ++k) {
    if (!ws.ColumnInUse(k)) continue;
    trend.years.push_back(ws.YearLabel[k]);
    trend.values.push_back(ws.IndicatorValue[k][indicator]);
  }
  trend.standard =
      FixedPoint4::FromStoredDouble(ws.StandardValue[indicator]).value_or(FixedPoint4());
  trend.grade = outcome.indicators[indicator].grade;
  return trend;
}

}  // namespace quarvel
