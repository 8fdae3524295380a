#pragma once

#include <string>

#include "rating/indicator_set.h"
#include "rating/score_breakdown.h"

// The score's charts as files, for programs without a window (the command
// line): drawn offscreen, PNG or SVG by `svg`.
namespace quarvel {

struct ChartFile {
  std::string path;
  bool svg = false;
  int width = 900;  // pixels
  int height = 700;
};

// The class bands over each indicator's points.
bool WriteBreakdownFile(const ScoreBreakdown& breakdown, const IndicatorRecord& set,
                        const ChartFile& file, std::string& error);
// One indicator's values over the years against its standard.
bool WriteTrendFile(const IndicatorTrend& trend, const std::string& description,
                    const ChartFile& file, std::string& error);

}  // namespace quarvel
