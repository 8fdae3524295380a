#include "rating/simulation_setup.h"

#include <charconv>

#include "app/app_state.h"
#include "store/archives.h"

namespace quarvel {

void SetUpYearColumns(SimulationWorkspace& workspace, const std::string& referenceYear,
                      int previous, int following) {
  workspace.YearLabel = {};
  workspace.Amount = {};
  workspace.ReferenceYear = referenceYear;
  int year = 0;
  const auto [end, error] =
      std::from_chars(referenceYear.data(), referenceYear.data() + referenceYear.size(), year);
  if (referenceYear.empty() || error != std::errc() ||
      end != referenceYear.data() + referenceYear.size()) {
    return;
  }
  int column = 1;
  for (int offset = -previous; offset <= following && column <= kYearColumns; ++offset) {
    workspace.YearLabel[column++] = std::to_string(year + offset);
  }
}

void LoadBalanceSheets(SimulationWorkspace& workspace) {
  workspace.Modified = 1;
  workspace.Amount = {};
  OpenBalances();
  for (int column = 1; column <= kYearColumns; ++column) {
    if (!workspace.ColumnInUse(column)) continue;
    BalanceRecord sheet;
    if (GetRecord(State().Handles.Balances, kPrimaryIndex, kReadByKey, workspace.YearLabel[column],
                  sheet) == status::kOk) {
      AmountsFromRecord(sheet, workspace.Amount[column]);
    }
  }
  CloseBalances();
}

void LoadIndicatorParameters(SimulationWorkspace& workspace, const IndicatorRecord& set) {
  for (int i = 1; i <= kIndicatorCount; ++i) {
    workspace.Included[i] = set.Included[i] == 1;
    workspace.StandardValue[i] = workspace.Included[i] ? set.StandardValue[i] : 0;
    workspace.Coefficient[i] = workspace.Included[i] ? set.Weight[i] : 0;
  }
  UpdateWeightSum(workspace);
}

}  // namespace quarvel
