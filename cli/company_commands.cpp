// company add, company list; and the choice of the company a command works on.
#include "cli/commands.h"
#include "cli/json.h"
#include "common/app_state.h"
#include "store/archives.h"
#include "store/company_creation.h"
#include "store/company_register.h"

namespace quarvel::cli {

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
  const bool json = invocation.Flag("--json");
  out << (json ? "[" : "");
  for (int listed = 0;
       GetRecord(registerHandle, kSecondaryIndex, kReadNext, "", company, &code) == status::kOk;
       ++listed) {
    if (json) {
      out << (listed > 0 ? "," : "") << "{\"code\":" << JsonString(code)
          << ",\"name\":" << JsonString(company.Name) << "}";
    } else {
      out << code << "  " << company.Name << '\n';
    }
  }
  out << (json ? "]\n" : "");
  return kExitOk;
}

}  // namespace quarvel::cli
