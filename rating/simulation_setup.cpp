#include "rating/simulation_setup.h"

#include <charconv>

#include "balance/balance_entry.h"
#include "common/app_state.h"
#include "store/archives.h"
#include "store/error_report.h"

namespace quarvel {
namespace {

constexpr int kLoadPosition = 2348;

}  // namespace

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

SheetsLoaded LoadBalanceSheets(SimulationWorkspace& workspace) {
  SheetsLoaded loaded;
  workspace.Modified = 1;
  workspace.Amount = {};
  workspace.Unreadable = {};
  OpenBalances();
  for (int column = 1; column <= kYearColumns; ++column) {
    if (!workspace.ColumnInUse(column)) continue;
    const std::string& year = workspace.YearLabel[column];
    const Status read = ReadBalanceSheet(State().Handles.Balances, year, workspace.Amount[column]);
    if (read == status::kNotFound) {
      loaded.missing.push_back(year);
    } else if (read != status::kOk) {
      workspace.Unreadable[column] = true;
      loaded.unreadable.push_back(year);
      ReportArchiveError(archive_operation::kRead, archive_code::kBalances, kLoadPosition);
    }
  }
  CloseBalances();
  return loaded;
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
