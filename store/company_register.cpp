#include "store/company_register.h"

#include <cstdio>

#include "common/app_state.h"
#include "common/platform.h"
#include "common/utf8.h"
#include "store/archives.h"
#include "store/error_report.h"
#include "store/text_files.h"

namespace quarvel {
namespace {

constexpr int kListPosition = 447;

ArchiveHandle Register() { return State().Handles.Companies; }

bool IsBlankText(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

const char* CompanyNameProblem(const std::string& name) {
  switch (CheckName(name, kCompanyNameLength)) {
    case NameFault::kNotUtf8:
      return "L'intestazione contiene caratteri non validi";
    case NameFault::kControlCharacter:
      return "L'intestazione non può contenere ritorni a capo, tabulazioni o caratteri di "
             "controllo";
    case NameFault::kTooLong:
      return "L'intestazione non può superare i 40 caratteri";
    case NameFault::kNone:
      break;
  }
  return nullptr;
}

std::string SlotCode(int slot) {
  char code[8];
  std::snprintf(code, sizeof code, "%03d", slot);
  return code;
}

Status WriteNewRegister(const std::string& archiveName) {
  RecordStore& store = TheRecordStore();
  Status result = store.VmxCreate(archiveName, key_length::kCompanies, CompanyRecord::kLayout);
  ArchiveHandle handle = 0;
  if (result == status::kOk) result = store.VmxOpen(archiveName, handle);
  // One commit for the 999 slots: a durable commit each would take seconds.
  if (result == status::kOk) result = store.VmxBegin(handle);
  const CompanyRecord freeSlot;
  for (int slot = 1; slot <= kRegisterSlots && result == status::kOk; ++slot) {
    result = store.VmxPut(handle, SlotCode(slot), ToRecord(freeSlot), kPutStore);
  }
  CompanyRecord demo;
  demo.Name = kDemoCompanyName;
  demo.SlotUsed = 1;
  demo.FirstYear = kDemoFirstYear;
  if (result == status::kOk) result = store.VmxPut(handle, SlotCode(1), ToRecord(demo), kPutStore);
  if (result == status::kOk) result = store.VmxCommit(handle);
  store.VmxClose(handle);  // rolls back what was not committed
  return result;
}

bool OpenRegister(int position) {
  AppState& state = State();
  state.LastStatus = TheRecordStore().VmxOpen(GlobalArchiveName(archive_stem::kCompanies),
                                              state.Handles.Companies);
  ReportArchiveError(archive_operation::kOpen, archive_code::kCompanies, position);
  return state.LastStatus == status::kOk;
}

void CloseRegister(int position) {
  AppState& state = State();
  state.LastStatus = TheRecordStore().VmxClose(state.Handles.Companies);
  state.Handles.Companies = 0;
  ReportArchiveError(archive_operation::kClose, archive_code::kCompanies, position);
}

void RereadCurrentCompany() {
  AppState& state = State();
  CompanyRecord stored;
  if (!state.CompanyCode.empty() && GetRecord(state.Handles.Companies, kPrimaryIndex, kReadByKey,
                                              state.CompanyCode, stored) == status::kOk) {
    state.CurrentCompany = stored;
  }
}

bool InitialiseRegister() {
  AppState& state = State();
  RecordStore& store = TheRecordStore();
  state.LastStatus = store.VmxClose(state.Handles.Companies);
  state.Handles.Companies = 0;
  state.LastStatus = WriteNewRegister(GlobalArchiveName(archive_stem::kCompanies));
  ReportArchiveError(archive_operation::kCreate, archive_code::kNone, 1306);
  return state.LastStatus == status::kOk;
}

std::vector<std::string> RegisteredCompanyNames() {
  // A damaged slot is listed under its name, so that it does not vanish; a
  // register read only in part is said (both by the scan).
  std::vector<std::string> names;
  ScanRecords<CompanyRecord>(Register(), kSecondaryIndex, archive_code::kCompanies, kListPosition,
                             [&names](const ScannedRecord<CompanyRecord>& found) {
                               names.push_back(found.secondaryKey);
                               return true;
                             });
  return names;
}

int PreselectedCompany(const std::vector<std::string>& names) {
  int selected = names.empty() ? -1 : 0;
  const auto lastUsed = ReadFirstItem(FilesDirectory() + "www");
  if (!lastUsed) {
    ShowMessage("Non è stato trovato il file www", message_style::kWarning, "Errore");
    return selected;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == *lastUsed) selected = static_cast<int>(i);
  }
  return selected;
}

CompanyChoice ConfirmCompany(const std::string& name) {
  if (name.empty()) return CompanyChoice::kNothing;
  AppState& state = State();
  std::string code;
  if (GetRecord(Register(), kSecondaryIndex, kReadByKey, name, state.CurrentCompany, &code) !=
      status::kOk) {
    ShowMessage("Archivi azienda non aperti", message_style::kWarning, "Errore");
    return CompanyChoice::kNotOpened;
  }
  state.CompanyCode = code;
  return CompanyChoice::kChosen;
}

CompanyData CompanyDataLoad() {
  AppState& state = State();
  GetRecord(Register(), kPrimaryIndex, kReadByKey, state.CompanyCode, state.CurrentCompany);
  ReportArchiveError(archive_operation::kRead, archive_code::kCompanies, 446);
  const CompanyRecord& company = state.CurrentCompany;
  return {company.Name,      company.Address, company.City,
          company.VatNumber, company.Sector,  company.Phone};
}

CompanyDataSave SaveCompanyData(const CompanyData& fields, const std::string& loadedName) {
  if (IsBlankText(fields.Name)) {
    Beep();
    ShowMessage("La ragione sociale non è stata inserita", message_style::kWarning, "Errore");
    return CompanyDataSave::kNoName;
  }
  if (const char* problem = CompanyNameProblem(fields.Name)) {
    Beep();
    ShowMessage(problem, message_style::kWarning, "Errore");
    return CompanyDataSave::kNoName;
  }
  CompanyRecord sameName;
  if (GetRecord(Register(), kSecondaryIndex, kReadByKey, fields.Name, sameName) == status::kOk &&
      fields.Name != loadedName) {
    Beep();
    ShowMessage("Ragione sociale già registrata", message_style::kWarning, "Errore");
    return CompanyDataSave::kNameTaken;
  }

  // Every other field keeps what the register holds now.
  AppState& state = State();
  CompanyRecord stored = state.CurrentCompany;
  GetRecord(Register(), kPrimaryIndex, kReadByKey, state.CompanyCode, stored);
  stored.Name = fields.Name;
  stored.Address = fields.Address;
  stored.City = fields.City;
  stored.VatNumber = fields.VatNumber;
  stored.Sector = fields.Sector;
  stored.Phone = fields.Phone;
  PutRecord(Register(), state.CompanyCode, stored, kPutRewrite);
  ReportArchiveError(archive_operation::kWrite, archive_code::kCompanies, 445);
  // The company in use shows what is stored: on a failed write, the screen
  // stays open with what was typed and nothing in memory changes.
  if (state.LastStatus != status::kOk) return CompanyDataSave::kNotSaved;
  state.CurrentCompany = stored;
  return CompanyDataSave::kSaved;
}

}  // namespace quarvel
