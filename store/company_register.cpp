#include "store/company_register.h"

#include <cstdio>

#include "app/app_state.h"
#include "app/platform.h"
#include "store/archives.h"
#include "store/error_report.h"
#include "store/text_files.h"

namespace quarvel {
namespace {

ArchiveHandle Register() { return State().Handles.Companies; }

bool IsBlankText(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

std::string SlotCode(int slot) {
  char code[8];
  std::snprintf(code, sizeof code, "%03d", slot);
  return code;
}

void InitialiseRegister() {
  AppState& state = State();
  RecordStore& store = TheRecordStore();
  state.LastStatus = store.VmxClose(state.Handles.Companies);
  state.Handles.Companies = 0;
  const std::string name = GlobalArchiveName(archive_stem::kCompanies);
  state.LastStatus = store.VmxCreate(name, key_length::kCompanies, CompanyRecord::kLayout);
  state.LastStatus = store.VmxOpen(name, state.Handles.Companies);
  ReportArchiveError(archive_operation::kOpen, archive_code::kNone, 1306);

  const CompanyRecord freeSlot;
  for (int slot = 1; slot <= kRegisterSlots; ++slot) {
    PutRecord(Register(), SlotCode(slot), freeSlot, kPutStore);
  }
  CompanyRecord demo;
  demo.Name = kDemoCompanyName;
  demo.SlotUsed = 1;
  demo.FirstYear = kDemoFirstYear;
  PutRecord(Register(), SlotCode(1), demo, kPutStore);

  state.LastStatus = store.VmxClose(state.Handles.Companies);
  state.Handles.Companies = 0;
}

std::vector<std::string> RegisteredCompanyNames() {
  std::vector<std::string> names;
  State().LastStatus = TheRecordStore().VmxBOF(Register(), kSecondaryIndex);
  CompanyRecord company;
  std::string name;
  while (GetRecord(Register(), kSecondaryIndex, kReadNext, "", company, nullptr, &name) ==
         status::kOk) {
    names.push_back(name);
  }
  return names;
}

int PreselectedCompany(const std::vector<std::string>& names) {
  int selected = names.empty() ? -1 : 0;
  const auto lastUsed = ReadFirstItem(State().DataDirectory + "www");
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
  for (CompanyRecord* company : {&stored, &state.CurrentCompany}) {
    company->Name = fields.Name;
    company->Address = fields.Address;
    company->City = fields.City;
    company->VatNumber = fields.VatNumber;
    company->Sector = fields.Sector;
    company->Phone = fields.Phone;
  }
  PutRecord(Register(), state.CompanyCode, stored, kPutRewrite);
  ReportArchiveError(archive_operation::kWrite, archive_code::kCompanies, 445);
  return CompanyDataSave::kSaved;
}

}  // namespace quarvel
