#pragma once

#include <array>
#include <string>

#include "print/print_document.h"
#include "rating/rating.h"
#include "simulation/simulation_reports.h"
#include "store/records.h"

// Up to six stored simulations side by side, one per panel, as they were
// rated when saved, and their printed comparison.
namespace quarvel {

inline constexpr int kComparisonPanels = 6;

// What one panel shows and whether it is ticked for printing.
struct ComparisonPanel {
  std::string name;   // the list's text
  std::string years;  // "Anni: …"
  AnalysisBlock shown;
  std::array<Rgb, kIndicatorCount + 1> gradeColour;
  bool ticked = false;

  ComparisonPanel() { gradeColour.fill(kWhite); }
};
using ComparisonPanels = std::array<ComparisonPanel, kComparisonPanels + 1>;  // 1..6

// "Anni: " and the years the simulation covers, each followed by a blank,
// six places in all (an empty place is a blank alone).
std::string YearsText(const SimulationRecord& simulation);

// The colour a grade label takes: the low grades stand out, an empty grade
// is grey, every other one white.
Rgb ComparisonGradeColour(const std::string& grade);

// The panel shows `simulation`, stored under `name`; the indicator
// descriptions stay as they are.
void ShowInPanel(const std::string& name, const SimulationRecord& simulation,
                 ComparisonPanel& panel);
// "Azzera": everything but the descriptions and the print tick is emptied.
void ClearPanel(ComparisonPanel& panel);

// Why "&Stampa" cannot print, or empty when it can.
std::string ComparisonPrintProblem(const ComparisonPanels& panels);

// One page per ticked panel, in panel order: the simulation's name and
// years, then the "Analisi" tables as the panel shows them.
print::Document BuildComparisonReport(const ComparisonPanels& panels);

}  // namespace quarvel
