#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rating/rating.h"

// Why the class is what it is: what each indicator adds to the score,
// where the score stands among the class bands, and how each indicator
// moved over the years against its standard.
namespace quarvel {

struct IndicatorContribution {
  int indicator = 0;  // 1..15
  bool included = false;
  FixedPoint4 points;   // added to the score (two decimals)
  FixedPoint4 maximum;  // what it could add: its coefficient × 100
  std::string grade;
  Rgb colour = kWhite;  // the grade's colour
};

struct ClassBand {
  std::string letter;
  FixedPoint4 lowest;   // the band starts here
  FixedPoint4 highest;  // and ends just below here (100 belongs to A)
};
// The eight bands, from H up to A.
std::vector<ClassBand> ClassBands();

struct ScoreBreakdown {
  FixedPoint4 score;
  std::string classLetter;
  // Every indicator, the included ones first, each group by points, most first.
  std::vector<IndicatorContribution> contributions;
  std::optional<FixedPoint4> toClassAbove;  // points still missing for the next class up
  std::optional<FixedPoint4> toClassBelow;  // the least loss of points that drops the class
};

// From a rated workspace and the outcome of its rating. The points add up
// exactly to the score.
ScoreBreakdown BreakDownScore(const SimulationWorkspace& workspace, const RatingOutcome& outcome);

struct IndicatorTrend {
  int indicator = 0;
  std::vector<std::string> years;   // the year columns in use
  std::vector<FixedPoint4> values;  // the indicator in each of them
  FixedPoint4 standard;
  std::string grade;
};
IndicatorTrend TrendOf(const SimulationWorkspace& workspace, const RatingOutcome& outcome,
                       int indicator);

}  // namespace quarvel
