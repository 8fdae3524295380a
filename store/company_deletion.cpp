#include "store/company_deletion.h"

#include <algorithm>

#include "common/app_state.h"
#include "common/platform.h"
#include "store/archives.h"
#include "store/company_register.h"
#include "store/error_report.h"

namespace quarvel {
namespace {

bool Confirmed(const char* question) {
  return ShowMessage(question, message_style::kQuestionNoFirst, "Attenzione") ==
         message_result::kYes;
}

}  // namespace

std::vector<std::string> DeletableCompanyNames() {
  std::vector<std::string> names = RegisteredCompanyNames();
  AppState& state = State();
  GetRecord(state.Handles.Companies, kPrimaryIndex, kReadByKey, state.CompanyCode,
            state.CurrentCompany);
  ReportArchiveError(archive_operation::kRead, archive_code::kCompanies, 444);
  const auto inUse = std::find(names.begin(), names.end(), state.CurrentCompany.Name);
  if (inUse != names.end()) names.erase(inUse);
  return names;
}

bool DeleteCompany(const std::string& name) {
  if (name.empty()) {
    Beep();
    ShowMessage("Non è stata selezionata l'azienda", message_style::kWarning, "Errore");
    return false;
  }
  AppState& state = State();
  const ArchiveHandle registerHandle = state.Handles.Companies;
  CompanyRecord slot;
  std::string code;
  GetRecord(registerHandle, kSecondaryIndex, kReadByKey, name, slot, &code);
  ReportArchiveError(archive_operation::kRead, archive_code::kCompanies, 420);
  if (state.LastStatus != status::kOk) return false;
  // The company in use is never offered; a name typed by hand may still be it.
  if (code == state.CompanyCode) return false;

  if (!Confirmed("Confermare la cancellazione ?")) return false;
  if (!Confirmed("Riconfermare la cancellazione. I dati saranno completamente persi.")) {
    return false;
  }

  // The slot is freed first: a company whose slot could not be freed keeps
  // its archives, and is never left registered without them.
  GetRecord(registerHandle, kPrimaryIndex, kReadByKey, code, slot);
  ReportArchiveError(archive_operation::kRead, archive_code::kCompanies, 442);
  if (state.LastStatus != status::kOk) return false;
  slot.Name.clear();
  slot.Address.clear();
  slot.City.clear();
  slot.VatNumber.clear();
  slot.Password.clear();
  slot.SlotUsed = 1;
  slot.UserCreated = 0;
  slot.FirstYear = 0;
  PutRecord(registerHandle, code, slot, kPutRewrite);
  ReportArchiveError(archive_operation::kWrite, archive_code::kCompanies, 443);
  if (state.LastStatus != status::kOk) return false;
  for (const char* stem :
       {archive_stem::kBalances, archive_stem::kSimulations, archive_stem::kIndicators}) {
    state.LastStatus = TheRecordStore().VmxKill(CompanyArchiveName(code, stem));
  }
  GetRecord(registerHandle, kPrimaryIndex, kReadByKey, state.CompanyCode, state.CurrentCompany);
  return true;
}

}  // namespace quarvel
