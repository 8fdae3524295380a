#include "balance/balance_entry.h"

#include <algorithm>
#include <charconv>

#include "app/app_state.h"
#include "app/platform.h"
#include "store/archives.h"
#include "store/error_report.h"

namespace quarvel {
namespace {

constexpr std::size_t kMostYearsListed = 100;

}  // namespace

std::vector<int> StoredYears() {
  std::vector<int> years;
  OpenBalances();
  const ArchiveHandle handle = State().Handles.Balances;
  BalanceRecord record;
  while (years.size() < kMostYearsListed &&
         GetRecord(handle, kPrimaryIndex, kReadNext, "", record) == status::kOk) {
    years.push_back(record.Year);
  }
  CloseBalances();
  return years;
}

std::vector<std::string> BuildYearList() {
  const std::vector<int> years = StoredYears();
  std::vector<std::string> list;
  if (years.empty()) return list;
  list.push_back(std::to_string(years.front() - 1));
  for (int year : years) list.push_back(std::to_string(year));
  list.push_back(std::to_string(years.back() + 1));
  return list;
}

BalanceAmounts LoadYear(const std::string& yearText) {
  BalanceAmounts amounts{};
  OpenBalances();
  BalanceRecord record;
  if (GetRecord(State().Handles.Balances, kPrimaryIndex, kReadByKey, yearText, record) ==
      status::kOk) {
    AmountsFromRecord(record, amounts);
  }
  CloseBalances();
  return amounts;
}

bool EnterAmount(BalanceAmounts& amounts, int item, FixedPoint4 value) {
  BalanceAmounts changed = amounts;
  changed[item] = value;
  if (!ComputeTotals(changed)) return false;
  amounts = changed;
  return true;
}

bool StoreBalance(const std::string& yearText, const BalanceAmounts& amounts) {
  if (yearText.empty()) {
    Beep();
    ShowMessage("Non è stato inserito l'anno", message_style::kWarning, "");
    return false;
  }
  OpenBalances();
  BalanceRecord record;
  int year = 0;
  std::from_chars(yearText.data(), yearText.data() + yearText.size(), year);
  record.Year = static_cast<std::int16_t>(year);
  AmountsToRecord(amounts, record);
  PutRecord(State().Handles.Balances, yearText, record, kPutStore);
  ReportArchiveError(archive_operation::kWrite, archive_code::kBalances, 2345);
  CloseBalances();
  return true;
}

GridPosition MoveDown(GridPosition at) {
  if (at.row < kGridRows) return {at.scroll, at.row + 1};
  return {std::min(at.scroll + 1, kLastScroll), kGridRows};
}

GridPosition MoveUp(GridPosition at) {
  if (at.row > 1) return {at.scroll, at.row - 1};
  return {std::max(at.scroll - 1, kFirstScroll), 1};
}

}  // namespace quarvel
