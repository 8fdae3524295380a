#pragma once

#include <string>
#include <vector>

#include "rating/simulation_workspace.h"
#include "store/records.h"

namespace quarvel {

inline constexpr int kMostPreviousYears = 2;
inline constexpr int kMostFollowingYears = 3;

// Labels the year columns: `previous` years before the reference year, the
// reference year, `following` years after it, from column 1 with no gap.
// Every amount is cleared; an empty reference year leaves no column in use.
void SetUpYearColumns(SimulationWorkspace& workspace, const std::string& referenceYear,
                      int previous, int following);

// The years of the columns in use that "&Carica dati" found no stored
// sheet for, and those whose stored sheet could not be read.
struct SheetsLoaded {
  std::vector<std::string> missing;
  std::vector<std::string> unreadable;
};

// "&Carica dati": each column in use takes the stored balance sheet of its
// year, or stays at 0 when that year is not stored. A sheet that cannot be
// read is reported and marks its column unreadable, which the rating refuses.
SheetsLoaded LoadBalanceSheets(SimulationWorkspace& workspace);

// The indicator parameters a new simulation starts from: the company's set,
// with excluded indicators at 0.
void LoadIndicatorParameters(SimulationWorkspace& workspace, const IndicatorRecord& set);

}  // namespace quarvel
