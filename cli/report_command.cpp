// report: printed documents written as PDF files, through the same
// document model and renderer as the window.
#include "balance/balance_print.h"
#include "cli/commands.h"
#include "common/app_state.h"
#include "print/ui/pdf_output.h"

namespace quarvel::cli {
namespace {

int ReportBalance(const Invocation& invocation, std::ostream& out, std::ostream& err) {
  if (invocation.words.size() != 4) return UsageError(err, "indicare CODICE e ANNO");
  if (!invocation.Has("--pdf")) return UsageError(err, "indicare il file da scrivere con --pdf");
  const std::string& year = invocation.words[3];
  if (!IsYear(year)) return UsageError(err, "anno non valido: " + year);
  if (!UseCompany(invocation.words[2], err)) return kExitRefused;
  BalanceAmounts amounts;
  if (!LoadStoredYear(year, amounts, err)) return kExitRefused;
  const std::string path = invocation.Option("--pdf");
  std::string error;
  if (!print::WritePdf(BuildBalancePrint(State().CurrentCompany.Name, year, amounts), path,
                       error)) {
    err << "La stampa non è stata scritta: " << error << '\n';
    return kExitRefused;
  }
  out << "Bilancio " << year << " dell'azienda " << State().CompanyCode << " scritto in " << path
      << '\n';
  return kExitOk;
}

}  // namespace

int Report(const Invocation& invocation, std::ostream& out, std::ostream& err) {
  const std::string kind = invocation.words.size() > 1 ? invocation.words[1] : "";
  if (kind == "balance") return ReportBalance(invocation, out, err);
  return UsageError(err, "report vuole balance");
}

}  // namespace quarvel::cli
