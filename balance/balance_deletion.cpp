#include "balance/balance_deletion.h"

#include "app/app_state.h"
#include "app/platform.h"
#include "store/archives.h"

namespace quarvel {

std::vector<std::string> DeletableYears() {
  std::vector<std::string> years;
  OpenBalances();
  const ArchiveHandle handle = State().Handles.Balances;
  BalanceRecord record;
  int count = 0;
  int last = 0;
  while (GetRecord(handle, kPrimaryIndex, kReadNext, "", record) == status::kOk) {
    if (count++ == 0) years.push_back(std::to_string(record.Year));
    last = record.Year;
  }
  if (count > 1) years.push_back(std::to_string(last));
  CloseBalances();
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
  State().LastStatus = TheRecordStore().VmxDelete(State().Handles.Balances, yearText);
  CloseBalances();
  return true;
}

}  // namespace quarvel
