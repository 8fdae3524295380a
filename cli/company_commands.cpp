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
  const bool json = invocation.Flag("--json");
  out << (json ? "[" : "");
  int listed = 0;
  const Status read = ScanRecords<CompanyRecord>(
      State().Handles.Companies, kSecondaryIndex, archive_code::kCompanies, kListPosition,
      [&](const ScannedRecord<CompanyRecord>& found) {
        if (json) {
          out << (listed++ > 0 ? "," : "") << "{\"code\":" << JsonString(found.primaryKey)
              << ",\"name\":" << JsonString(found.secondaryKey) << "}";
        } else {
          out << found.primaryKey << "  " << found.secondaryKey << '\n';
        }
        return true;
      });
  out << (json ? "]\n" : "");
  // Read only in part: the list is short of the companies after the damage.
  if (read != status::kEndOfIndex) return kExitRefused;
  return kExitOk;
}

}  // namespace quarvel::cli
