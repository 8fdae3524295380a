// balance set, balance show.
#include <algorithm>

#include "balance/balance_checks.h"
#include "balance/balance_entry.h"
#include "cli/balance_file.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "common/number_format.h"

namespace quarvel::cli {
namespace {

constexpr const char* kUnreadableYears =
    "L'archivio dei bilanci non si può leggere per intero: eseguire la ricostruzione degli "
    "indici.\n";

}  // namespace

bool LoadStoredYear(const std::string& year, BalanceAmounts& amounts, std::ostream& err) {
  const std::optional<std::vector<int>> stored = StoredYears();
  if (!stored) {
    err << kUnreadableYears;
    return false;
  }
  if (std::find(stored->begin(), stored->end(), std::stoi(year)) == stored->end()) {
    err << "Nessun bilancio registrato per l'anno " << year << '\n';
    return false;
  }
  return LoadYear(year, amounts);
}

int BalanceSet(const Invocation& invocation, std::ostream& out, std::ostream& err) {
  if (invocation.words.size() != 5) return UsageError(err, "indicare CODICE ANNO FILE");
  const std::string& code = invocation.words[2];
  const std::string& year = invocation.words[3];
  const std::string& path = invocation.words[4];
  if (!IsYear(year)) return UsageError(err, "anno non valido: " + year);
  if (!UseCompany(code, err)) return kExitRefused;

  // The stored years stay an unbroken run, as on the balance-sheet screen.
  const std::optional<std::vector<int>> stored = StoredYears();
  if (!stored) {
    err << kUnreadableYears;
    return kExitRefused;
  }
  const std::vector<std::string> allowed = YearListAround(*stored);
  if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), year) == allowed.end()) {
    err << "L'anno " << year << " non si può registrare: sono ammessi gli anni da "
        << allowed.front() << " a " << allowed.back() << ", senza lasciare anni vuoti\n";
    return kExitRefused;
  }
  const BalanceFile sheet = ReadBalanceFileAt(path);
  if (!sheet.amounts) {
    err << path << ": " << sheet.error << ". Nessun dato registrato.\n";
    return kExitRefused;
  }
  // A sheet that does not square is stored all the same (a draft is
  // legitimate), with a warning.
  const std::string warning = ChecksWarning(CheckBalance(*sheet.amounts));
  if (!warning.empty())
    err << "Attenzione: il bilancio " << year << " non quadra. " << warning << '\n';
  if (!StoreBalance(year, *sheet.amounts)) {
    err << "Il bilancio " << year << " non è stato registrato.\n";
    return kExitRefused;
  }
  out << "Bilancio " << year << " registrato per l'azienda " << code << '\n';
  return kExitOk;
}

int BalanceShow(const Invocation& invocation, std::ostream& out, std::ostream& err) {
  if (invocation.words.size() != 4) return UsageError(err, "indicare CODICE ANNO");
  const std::string& code = invocation.words[2];
  const std::string& year = invocation.words[3];
  if (!IsYear(year)) return UsageError(err, "anno non valido: " + year);
  if (!UseCompany(code, err)) return kExitRefused;
  BalanceAmounts amounts;
  if (!LoadStoredYear(year, amounts, err)) return kExitRefused;
  if (invocation.Flag("--json")) {
    out << "{\"year\":" << year << ",\"amounts\":{";
    for (int item = 1; item <= kLastBalanceItem; ++item) {
      out << (item > 1 ? "," : "") << '"' << item
          << "\":" << JsonString(FormatForMachines(amounts[item], 4));
    }
    const BalanceChecks checks = CheckBalance(amounts);
    const auto number = [](const std::optional<FixedPoint4>& value) {
      return value ? JsonString(FormatForMachines(*value, 4)) : std::string("null");
    };
    out << "},\"checks\":{\"assets\":" << number(checks.assets)
        << ",\"sources\":" << number(checks.sources)
        << ",\"difference\":" << number(checks.difference)
        << ",\"profit_matches\":" << (checks.profitMatches ? "true" : "false") << "}}\n";
    return kExitOk;
  }
  const BalanceSchemeTables& scheme = LoadBalanceScheme();
  out << "Bilancio " << year << " dell'azienda " << code << '\n'
      << ChecksLine(CheckBalance(amounts)) << '\n';
  for (int item = 1; item <= kLastBalanceItem; ++item) {
    std::string label = scheme.SchemeLabels[item];
    out << (item < 10    ? "  "
            : item < 100 ? " "
                         : "")
        << item << "  " << label << "  " << FormatAmount(amounts[item]) << '\n';
  }
  return kExitOk;
}

}  // namespace quarvel::cli
