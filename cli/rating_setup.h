#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/invocation.h"
#include "rating/simulation_workspace.h"
#include "store/records.h"

namespace quarvel::cli {

// What `rate` and `simulation save` rate: the year columns of --year,
// --previous and --following, the mean of --weighted, the stored balance
// sheets and the company's indicator set.
struct RatingSetup {
  SimulationWorkspace workspace;
  IndicatorRecord set;
  int previous = 0;
  int following = 0;
};

// Makes company `code` the one in use and sets up its rating; nullopt, with
// `exitStatus` and the message on `err`, when the command line or the data
// refuse it (a year without a stored sheet unless --allow-missing).
std::optional<RatingSetup> SetUpRating(const Invocation& invocation, const std::string& code,
                                       std::ostream& err, int& exitStatus);

// The number of year columns in use.
int ColumnsInUse(const SimulationWorkspace& workspace);

}  // namespace quarvel::cli
