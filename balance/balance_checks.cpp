#include "balance/balance_checks.h"

#include "common/number_format.h"
#include "common/platform.h"

namespace quarvel {
namespace {

std::string Shown(const std::optional<FixedPoint4>& value) {
  return value ? FormatAmount(*value) : "fuori scala";
}

}  // namespace

BalanceChecks CheckBalance(const BalanceAmounts& a) {
  BalanceChecks checks;
  checks.incomeResult = a[134];
  checks.netWorthResult = a[93];
  checks.assets = a[4].Plus(a[26]);
  checks.sources = a[57].Plus(a[71]);
  if (checks.sources) checks.sources = checks.sources->Plus(a[82]);
  if (checks.assets && checks.sources) checks.difference = checks.assets->Minus(*checks.sources);
  checks.profitMatches = a[134] == a[93];
  return checks;
}

std::string ChecksLine(const BalanceChecks& checks) {
  return "Totale impieghi " + Shown(checks.assets) + "    Totale fonti " + Shown(checks.sources) +
         "    Differenza " + Shown(checks.difference) + "    " +
         (checks.profitMatches
              ? "Utile: conto economico e patrimonio netto coincidono"
              : "Utile: conto economico (voce 134) " + FormatAmount(checks.incomeResult) +
                    ", patrimonio netto (voce 93) " + FormatAmount(checks.netWorthResult));
}

std::string ChecksWarning(const BalanceChecks& checks) {
  std::string warning;
  if (!checks.difference || !checks.difference->IsZero()) {
    warning = "Il totale degli impieghi (" + Shown(checks.assets) +
              ") è diverso dal totale delle fonti (" + Shown(checks.sources) + "): differenza " +
              Shown(checks.difference) + ".";
  }
  if (!checks.profitMatches) {
    warning += std::string(warning.empty() ? "" : " ") +
               "Il risultato del conto economico (voce 134, " + FormatAmount(checks.incomeResult) +
               ") è diverso da quello del patrimonio netto (voce 93, " +
               FormatAmount(checks.netWorthResult) + ").";
  }
  return warning;
}

bool ConfirmSheetThatDoesNotSquare(const BalanceAmounts& amounts) {
  const std::string warning = ChecksWarning(CheckBalance(amounts));
  if (warning.empty()) return true;
  return ShowMessage("Il bilancio non quadra. " + warning + "\rRegistrarlo comunque?",
                     message_style::kQuestionNoFirst, "Attenzione") == message_result::kYes;
}

}  // namespace quarvel
