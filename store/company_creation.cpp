#include "store/company_creation.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/app_state.h"
#include "common/platform.h"
#include "common/text.h"
#include "rating/indicator_set.h"
#include "store/archives.h"
#include "store/company_register.h"
#include "store/error_report.h"
#include "store/record.h"
#include "store/server_archive.h"

namespace quarvel {
namespace {

constexpr int kFirstAcceptedYear = 2000;
constexpr int kSlotSearchPosition = 655;

// The year field as a number: its leading digits, 0 when there are none.
int YearValue(const std::string& text) {
  int value = 0;
  std::size_t at = text.find_first_not_of(' ');
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > 99'999) return value;
  }
  return value;
}

// The first slot, in code order, that is free and passes `wanted`. A slot
// whose record is damaged is passed over: it may hold a company. `whole`
// becomes false when the register could not be read to its end (reported).
template <typename Wanted>
std::optional<std::string> FindSlot(Wanted wanted, bool& whole) {
  std::optional<std::string> code;
  const Status read = ScanRecords<CompanyRecord>(
      State().Handles.Companies, kPrimaryIndex, archive_code::kCompanies, kSlotSearchPosition,
      [&](const ScannedRecord<CompanyRecord>& found) {
        if (found.damaged || found.primaryKey.empty() || !found.record.Name.empty() ||
            !wanted(found.record)) {
          return true;
        }
        code = found.primaryKey;
        return false;
      });
  whole = read == status::kOk || read == status::kEndOfIndex;
  return code;
}

CompanyCreation Refuse(CompanyCreation reason, const char* message) {
  Beep();
  ShowMessage(message, message_style::kWarning, "");
  return reason;
}

// One archive of a new company, with its first record when it has one.
struct NewArchive {
  std::string name;
  int keyLength;
  const char* layout;
  int archiveCode;
  int position;
};

template <typename T>
bool WriteFirstRecord(const NewArchive& archive, const std::string& key, const T& record) {
  RecordStore& store = TheRecordStore();
  ArchiveHandle handle = 0;
  State().LastStatus = store.VmxOpen(archive.name, handle);
  if (State().LastStatus == status::kOk) PutRecord(handle, key, record, kPutStore);
  const Status written = State().LastStatus;
  store.VmxClose(handle);
  State().LastStatus = written;
  ReportArchiveError(archive_operation::kWrite, archive.archiveCode, archive.position);
  return written == status::kOk;
}

bool Create(const NewArchive& archive) {
  State().LastStatus = TheRecordStore().VmxCreate(archive.name, archive.keyLength, archive.layout);
  ReportArchiveError(archive_operation::kCreate, archive.archiveCode, archive.position);
  return State().LastStatus == status::kOk;
}

void RemoveArchives(const std::vector<std::string>& names) {
  for (const std::string& name : names) TheRecordStore().VmxKill(name);
}

// Ends the register transaction without the slot; the status of what
// failed stays in State().LastStatus.
CompanyCreation Abandon(CompanyCreation reason) {
  const Status failed = State().LastStatus;
  TheRecordStore().VmxRollback(State().Handles.Companies);
  State().LastStatus = failed;
  return reason;
}

}  // namespace

bool CreateCompanyArchives(const std::string& code, int year, const std::string& yearKey,
                           bool onlyMissing) {
  const NewArchive balances{CompanyArchiveName(code, archive_stem::kBalances),
                            key_length::kBalances, BalanceRecord::kLayout, archive_code::kBalances,
                            658};
  const NewArchive simulations{CompanyArchiveName(code, archive_stem::kSimulations),
                               key_length::kSimulations, SimulationRecord::kLayout,
                               archive_code::kSimulations, 659};
  const NewArchive indicators{CompanyArchiveName(code, archive_stem::kIndicators),
                              key_length::kIndicators, IndicatorRecord::kLayout,
                              archive_code::kIndicators, 660};
  std::vector<std::string> made;
  const auto make = [&](const NewArchive& archive) {
    if (onlyMissing && ArchiveExists(archive.name)) return true;
    if (!Create(archive)) return false;
    made.push_back(archive.name);
    return true;
  };
  const auto madeNow = [&made](const NewArchive& archive) {
    return std::find(made.begin(), made.end(), archive.name) != made.end();
  };
  BalanceRecord firstSheet;
  firstSheet.Year = static_cast<std::int16_t>(year);
  const bool complete =
      make(balances) && make(simulations) && make(indicators) &&
      (!madeNow(indicators) || WriteFirstRecord(indicators, "1", DefaultIndicatorSet())) &&
      (!madeNow(balances) || WriteFirstRecord(balances, yearKey, firstSheet));
  if (!complete) {
    const Status failed = State().LastStatus;
    RemoveArchives(made);
    State().LastStatus = failed;
  }
  return complete;
}

CompanyCreation CreateCompany(const NewCompany& company, std::string* createdCode) {
  if (company.Name.find_first_not_of(' ') == std::string::npos) {
    return Refuse(CompanyCreation::kNoName, "L'intestazione non è stata inserita");
  }
  if (const char* problem = CompanyNameProblem(company.Name)) {
    return Refuse(CompanyCreation::kNoName, problem);
  }
  const int year = YearValue(company.YearText);
  if (year == 0) return Refuse(CompanyCreation::kNoYear, "Non è stato inserito l'anno");
  if (year < kFirstAcceptedYear) {
    return Refuse(CompanyCreation::kYearTooEarly, "L'anno non può essere inferiore al 2000");
  }
  if (year > kLastFirstYear) {
    return Refuse(CompanyCreation::kYearTooEarly, "L'anno non può essere superiore al 9998");
  }
  AppState& state = State();
  RecordStore& store = TheRecordStore();
  if (!IsServerLocation(state.DataDirectory)) RemoveUnfinishedFiles(state.DataDirectory);

  // From here to the commit no other process writes the register: the name
  // check, the slot search and the slot's write are one step.
  const ArchiveHandle registerHandle = state.Handles.Companies;
  state.LastStatus = store.VmxBegin(registerHandle);
  ReportArchiveError(archive_operation::kWrite, archive_code::kCompanies, 654);
  if (state.LastStatus != status::kOk) return CompanyCreation::kNotCreated;

  CompanyRecord sameName;
  if (GetRecord(registerHandle, kSecondaryIndex, kReadByKey, company.Name, sameName) ==
      status::kOk) {
    Abandon(CompanyCreation::kDuplicateName);
    return Refuse(CompanyCreation::kDuplicateName, "Archivi già creati con lo stessa intestazione");
  }
  bool whole = true;
  std::optional<std::string> code =
      FindSlot([](const CompanyRecord& slot) { return slot.SlotUsed == 0; }, whole);
  if (!code && whole) code = FindSlot([](const CompanyRecord&) { return true; }, whole);
  // A register read only in part (said by the search) is not a full one.
  if (!whole) return Abandon(CompanyCreation::kNotCreated);
  if (!code) {
    Abandon(CompanyCreation::kRegisterFull);
    return Refuse(CompanyCreation::kRegisterFull, "Non si possono aprire più aziende");
  }

  SetBusyCursor(true);
  if (!CreateCompanyArchives(*code, year, Trimmed(company.YearText), false)) {
    SetBusyCursor(false);
    return Abandon(CompanyCreation::kNotCreated);
  }
  CompanyRecord created;
  created.Name = company.Name;
  created.Address = company.Address;
  created.City = company.City;
  created.VatNumber = company.VatNumber;
  created.Sector = company.Sector;
  created.Phone = company.Phone;
  created.SlotUsed = 1;
  created.UserCreated = 1;
  created.FirstYear = year;
  if (PutRecord(registerHandle, *code, created, kPutRewrite) == status::kOk) {
    state.LastStatus = store.VmxCommit(registerHandle);
  }
  ReportArchiveError(archive_operation::kWrite, archive_code::kCompanies, 654);
  if (state.LastStatus != status::kOk) {
    // Without its register slot the company does not exist: its archives go.
    Abandon(CompanyCreation::kNotCreated);
    const Status failed = state.LastStatus;
    RemoveArchives({CompanyArchiveName(*code, archive_stem::kBalances),
                    CompanyArchiveName(*code, archive_stem::kSimulations),
                    CompanyArchiveName(*code, archive_stem::kIndicators)});
    state.LastStatus = failed;
    SetBusyCursor(false);
    return CompanyCreation::kNotCreated;
  }

  if (!state.CompanyCode.empty()) {
    GetRecord(registerHandle, kPrimaryIndex, kReadByKey, state.CompanyCode, state.CurrentCompany);
  }
  SetBusyCursor(false);
  if (createdCode) *createdCode = *code;
  ShowMessage("Operazione effettuata", message_style::kInformation, "");
  return CompanyCreation::kCreated;
}

}  // namespace quarvel
