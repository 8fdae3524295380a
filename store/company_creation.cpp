#include "store/company_creation.h"

#include <filesystem>
#include <optional>

#include "app/app_state.h"
#include "app/platform.h"
#include "rating/indicator_set.h"
#include "store/archives.h"
#include "store/company_register.h"
#include "store/error_report.h"
#include "store/record.h"

namespace quarvel {
namespace {

constexpr int kFirstAcceptedYear = 2000;
constexpr int kLastAcceptedYear = 9999;  // the balance-sheet key holds four digits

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

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The first slot, in code order, that is free and passes `wanted`.
template <typename Wanted>
std::optional<std::string> FindSlot(Wanted wanted) {
  const ArchiveHandle handle = State().Handles.Companies;
  State().LastStatus = TheRecordStore().VmxBOF(handle, kPrimaryIndex);
  CompanyRecord slot;
  std::string code;
  while (GetRecord(handle, kPrimaryIndex, kReadNext, "", slot, &code) == status::kOk) {
    if (!code.empty() && slot.Name.empty() && wanted(slot)) return code;
  }
  return std::nullopt;
}

CompanyCreation Refuse(CompanyCreation reason, const char* message) {
  Beep();
  ShowMessage(message, message_style::kWarning, "");
  return reason;
}

void CreateArchive(const std::string& name, int keyLength, const char* layout, int archive,
                   int position) {
  State().LastStatus = TheRecordStore().VmxCreate(name, keyLength, layout);
  ReportArchiveError(archive_operation::kCreate, archive, position);
}

template <typename T>
void WriteFirstRecord(const std::string& archive, const std::string& key, const T& record) {
  RecordStore& store = TheRecordStore();
  ArchiveHandle handle = 0;
  State().LastStatus = store.VmxOpen(archive, handle);
  PutRecord(handle, key, record, kPutStore);
  store.VmxClose(handle);
}

}  // namespace

void CreateCompanyArchives(const std::string& code, int year, const std::string& yearKey,
                           bool onlyMissing) {
  const std::string balances = CompanyArchiveName(code, archive_stem::kBalances);
  const std::string simulations = CompanyArchiveName(code, archive_stem::kSimulations);
  const std::string indicators = CompanyArchiveName(code, archive_stem::kIndicators);
  const auto wanted = [onlyMissing](const std::string& archive) {
    return !onlyMissing || !std::filesystem::exists(DataFileName(archive));
  };
  const bool makeBalances = wanted(balances);
  const bool makeSimulations = wanted(simulations);
  const bool makeIndicators = wanted(indicators);
  if (makeBalances) {
    CreateArchive(balances, key_length::kBalances, BalanceRecord::kLayout, archive_code::kBalances,
                  658);
  }
  if (makeSimulations) {
    CreateArchive(simulations, key_length::kSimulations, SimulationRecord::kLayout,
                  archive_code::kSimulations, 659);
  }
  if (makeIndicators) {
    CreateArchive(indicators, key_length::kIndicators, IndicatorRecord::kLayout,
                  archive_code::kIndicators, 660);
    WriteFirstRecord(indicators, "1", DefaultIndicatorSet());
  }
  if (makeBalances) {
    BalanceRecord first;
    first.Year = static_cast<std::int16_t>(year);
    WriteFirstRecord(balances, yearKey, first);
  }
}

CompanyCreation CreateCompany(const NewCompany& company) {
  if (company.Name.empty()) {
    return Refuse(CompanyCreation::kNoName, "L'intestazione non è stata inserita");
  }
  if (Utf8Length(company.Name) > kCompanyNameLength) {
    return Refuse(CompanyCreation::kNoName, "L'intestazione non può superare i 40 caratteri");
  }
  const int year = YearValue(company.YearText);
  if (year == 0) return Refuse(CompanyCreation::kNoYear, "Non è stato inserito l'anno");
  if (year < kFirstAcceptedYear) {
    return Refuse(CompanyCreation::kYearTooEarly, "L'anno non può essere inferiore al 2000");
  }
  if (year > kLastAcceptedYear) {
    return Refuse(CompanyCreation::kYearTooEarly, "L'anno inserito non è valido");
  }
  AppState& state = State();
  const ArchiveHandle registerHandle = state.Handles.Companies;
  CompanyRecord sameName;
  if (GetRecord(registerHandle, kSecondaryIndex, kReadByKey, company.Name, sameName) ==
      status::kOk) {
    return Refuse(CompanyCreation::kDuplicateName, "Archivi già creati con lo stessa intestazione");
  }

  std::optional<std::string> code =
      FindSlot([](const CompanyRecord& slot) { return slot.SlotUsed == 0; });
  if (!code) code = FindSlot([](const CompanyRecord&) { return true; });
  if (!code) return Refuse(CompanyCreation::kRegisterFull, "Non si possono aprire più aziende");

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
  PutRecord(registerHandle, *code, created, kPutRewrite);
  ReportArchiveError(archive_operation::kWrite, archive_code::kCompanies, 654);
  // Without its register slot the company does not exist: no archives for
  // it, and no word of success.
  if (state.LastStatus != status::kOk) return CompanyCreation::kRegisterFull;

  SetBusyCursor(true);
  CreateCompanyArchives(*code, year, Trimmed(company.YearText), false);
  GetRecord(registerHandle, kPrimaryIndex, kReadByKey, state.CompanyCode, state.CurrentCompany);
  SetBusyCursor(false);
  ShowMessage("Operazione effettuata", message_style::kInformation, "");
  return CompanyCreation::kCreated;
}

}  // namespace quarvel
