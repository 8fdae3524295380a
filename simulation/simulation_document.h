#pragma once

#include <string>
#include <vector>

#include "rating/rating.h"
#include "rating/simulation_workspace.h"
#include "store/records.h"

namespace quarvel {

// One simulation as the simulation screen holds it and the `sim` archive
// keeps it: the working values, the texts of the two year-count choices,
// the personal notes, and the results the "Analisi" page shows.
struct SimulationDocument {
  SimulationWorkspace workspace;
  std::string previousYears = "0";
  std::string followingYears = "0";
  std::string notes;
  RatingOutcome shown;  // empty (not rated) while the page shows no results
};

// The record "&Salva" writes: every field of the screen, the results as shown.
SimulationRecord ToSimulationRecord(const SimulationDocument& document);

// "Ap&ri": restores `document` from a stored simulation in the order of the
// screen's restore: the indicator parameters exactly as stored (the tick
// reaction does not run, so the company's current set never replaces them),
// the year choices with their columns, then the stored amounts over them,
// the mean, the year weights and the notes. The results are emptied, to be
// recomputed by the rating. False, with the document as it was, when a
// stored number no fixed-point value holds (a damaged record).
bool RestoreSimulation(const SimulationRecord& stored, SimulationDocument& document);

}  // namespace quarvel
