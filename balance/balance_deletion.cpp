#include "balance/balance_deletion.h"

#include "common/app_state.h"
#include "common/platform.h"
#include "store/archives.h"
#include "store/error_report.h"

namespace quarvel {
namespace {

constexpr int kListPosition = 2400;
constexpr int kDeletePosition = 2401;

}  // namespace

std::vector<std::string> DeletableYears() {
  std::vector<std::string> years;
  OpenBalances();
  if (State().LastStatus != status::kOk) return years;
  // A damaged record still names its year by its key, and may be deleted.
  std::string first;
  std::string last;
  const Status read =
      ScanRecords<BalanceRecord>(State().Handles.Balances, kPrimaryIndex, archive_code::kBalances,
                                 kListPosition, [&](const ScannedRecord<BalanceRecord>& found) {
                                   if (first.empty()) first = found.primaryKey;
                                   last = found.primaryKey;
                                   return true;
                                 });
  CloseBalances();
  // Read only in part, the last year found may not be the last stored:
  // nothing is offered rather than a year whose deletion breaks the run.
  if (read != status::kEndOfIndex || first.empty()) return years;
  years.push_back(first);
  if (last != first) years.push_back(last);
  return years;
}

bool DeleteYear(const std::string& yearText, std::size_t yearsOffered) {
  if (yearText.empty()) {
    ShowMessage("Non è stato selezionato l'anno", message_style::kWarning, "");
    return false;
  }
  if (yearsOffered == 1) {
    ShowMessage("Non è possibile cancellare tutti gli anni. Un anno deve rimanere registrato.",
                message_style::kWarning, "");
    return false;
  }
  if (ShowMessage("Il bilancio sarà eliminato. Confermare l'operazione ?",
                  message_style::kQuestionNoFirst, "") != message_result::kYes) {
    return false;
  }
  OpenBalances();
  if (State().LastStatus == status::kOk) {
    State().LastStatus = TheRecordStore().VmxDelete(State().Handles.Balances, yearText);
    ReportArchiveError(archive_operation::kDeleteRecord, archive_code::kBalances, kDeletePosition);
  }
  CloseBalances();
  return true;
}

}  // namespace quarvel
