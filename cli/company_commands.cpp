// company add, company list; and the choice of the company a command works on.
#include "cli/commands.h"
#include "cli/json.h"
#include "common/app_state.h"
#include "store/archives.h"
#include "store/company_creation.h"
#include "store/company_register.h"
#include "store/error_report.h"

namespace quarvel::cli {
namespace {

constexpr int kListPosition = 447;

}  // namespace

bool UseCompany(const std::string& code, std::ostream& err) {
  AppState& state = State();
  CompanyRecord company;
  if (GetRecord(state.Handles.Companies, kPrimaryIndex, kReadByKey, code, company) != status::kOk ||
      company.Name.empty()) {
    err << "Nessuna azienda registrata con il codice " << code << '\n';
    return false;
  }
  state.CompanyCode = code;
  state.CurrentCompany = company;
  return true;
}

int CompanyAdd(const Invocation& invocation, std::ostream& out, std::ostream& err) {
  if (invocation.words.size() != 3) return UsageError(err, "indicare il nome dell'azienda");
  if (!invocation.Has("--year")) return UsageError(err, "indicare l'anno con --year");
  const std::string year = invocation.Option("--year");
  // The screen's year field takes digits only; "2006abc" is no year.
  if (!year.empty() && !IsDigits(year)) return UsageError(err, "anno non valido: " + year);
  const NewCompany company{invocation.words[2],
                           invocation.Option("--address"),
                           invocation.Option("--city"),
                           invocation.Option("--vat"),
                           year,
                           invocation.Option("--sector"),
                           invocation.Option("--phone")};
  std::string code;
  if (CreateCompany(company, &code) != CompanyCreation::kCreated) return kExitRefused;
  out << code << '\n';
  return kExitOk;
}

int CompanyList(const Invocation& invocation, std::ostream& out, std::ostream& err) {
  if (invocation.words.size() != 2) return UsageError(err, "troppi argomenti per company list");
  const ArchiveHandle registerHandle = State().Handles.Companies;
  TheRecordStore().VmxBOF(registerHandle, kSecondaryIndex);
  CompanyRecord company;
  std::string code;
  std::string name;
  const bool json = invocation.Flag("--json");
  out << (json ? "[" : "");
  Status read = status::kOk;
  for (int listed = 0; read == status::kOk; ++listed) {
    read = GetRecord(registerHandle, kSecondaryIndex, kReadNext, "", company, &code, &name);
    if (read == status::kDamagedRecord) {
      ReportArchiveError(archive_operation::kRead, archive_code::kCompanies, kListPosition);
      read = status::kOk;
    } else if (read != status::kOk) {
      break;
    }
    if (json) {
      out << (listed > 0 ? "," : "") << "{\"code\":" << JsonString(code)
          << ",\"name\":" << JsonString(name) << "}";
    } else {
      out << code << "  " << name << '\n';
    }
  }
  out << (json ? "]\n" : "");
  // Read only in part: the list is short of the companies after the damage.
  if (read != status::kEndOfIndex) {
    State().LastStatus = read;
    ReportArchiveError(archive_operation::kRead, archive_code::kCompanies, kListPosition);
    return kExitRefused;
  }
  return kExitOk;
}

}  // namespace quarvel::cli
