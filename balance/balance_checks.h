#pragma once

#include <optional>
#include <string>

#include "balance/scheme.h"

namespace quarvel {

// Whether a balance sheet squares, as an accountant checks it before any
// rating: total uses (current plus fixed assets, items 4 + 26) against total
// sources (current and long-term liabilities and net worth, 57 + 71 + 82),
// and the year's result in the income statement (134) against the one in
// the net worth (93).
struct BalanceChecks {
  std::optional<FixedPoint4> assets;  // nullopt: beyond the fixed-point range
  std::optional<FixedPoint4> sources;
  std::optional<FixedPoint4> difference;  // assets minus sources
  bool profitMatches = true;
  FixedPoint4 incomeResult;    // item 134
  FixedPoint4 netWorthResult;  // item 93

  bool Squares() const { return difference && difference->IsZero() && profitMatches; }
};

BalanceChecks CheckBalance(const BalanceAmounts& amounts);

// The line under the entry grid: "Totale impieghi … Totale fonti …
// Differenza …" and the result's check.
std::string ChecksLine(const BalanceChecks& checks);

// What does not square, in a sentence; empty when the sheet squares.
std::string ChecksWarning(const BalanceChecks& checks);

// Before storing a sheet that does not square: asks once whether to store
// it anyway (a draft is legitimate). True to go on.
bool ConfirmSheetThatDoesNotSquare(const BalanceAmounts& amounts);

}  // namespace quarvel
