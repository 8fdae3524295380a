#pragma once

#include "rating/simulation_workspace.h"

namespace quarvel {

// Every indicator in every year column in use, its deviation from the
// standard value, its relative deviation in percent and the mean over the
// years. A step that faults (a zero denominator, a result out of range)
// leaves the 0 it was cleared to.
void ComputeIndicators(SimulationWorkspace& workspace);

// True when an included indicator lacks one of its amounts (a zero) in a
// column in use.
bool FindMissingAmounts(const SimulationWorkspace& workspace);

}  // namespace quarvel
