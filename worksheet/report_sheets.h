#pragma once

#include "balance/scheme.h"
#include "rating/indicator_set.h"
#include "simulation/simulation_reports.h"
#include "worksheet/sheet.h"

// The reports as worksheets for the spreadsheet program: the balance sheet
// of a year and the simulation's analysis, balance data and indicators.
// Every cell is text, as the reports hand them over.
namespace quarvel {

// Column widths in the worksheet's units: 256 to a character.
double WidthInCharacters(int units);

Sheet BalanceWorksheet(const std::string& year, const BalanceAmounts& amounts);
Sheet AnalysisWorksheet(const ReportFrame& frame, const SimulationDocument& document,
                        const IndicatorRecord& indicatorSet);
Sheet BalanceDataWorksheet(const ReportFrame& frame, const SimulationDocument& document);
Sheet IndicatorsWorksheet(const ReportFrame& frame, const SimulationDocument& document,
                          const IndicatorRecord& indicatorSet, int column);

}  // namespace quarvel
