#pragma once

#include <string>
#include <vector>

#include "balance/scheme.h"

namespace quarvel {

// The grid of the entry screens: 20 rows over items 1..150.
inline constexpr int kGridRows = 20;
inline constexpr int kFirstScroll = 1;
inline constexpr int kLastScroll = kLastBalanceItem - kGridRows + 1;  // 131

// The stored years of the company in use, in key order (at most 100).
std::vector<int> StoredYears();

// The years the entry screen offers: the year before the first stored one,
// every stored year, the year after the last.
std::vector<std::string> BuildYearList();

// The balance sheet of a year: zeros for a year not stored yet.
BalanceAmounts LoadYear(const std::string& yearText);

// Takes a typed amount into item `item` and recomputes the totals; when that
// cannot complete (beyond the fixed-point range) the amounts stay as they
// were and the result is false.
bool EnterAmount(BalanceAmounts& amounts, int item, FixedPoint4 value);

// "&Registra": stores the sheet under the year (replacing it). False, with
// "Non è stato inserito l'anno", when no year is chosen.
bool StoreBalance(const std::string& yearText, const BalanceAmounts& amounts);

// Where the grid stands after an arrow key in row `row` (1..20): the row
// moves, and at the edges the view scrolls by one item within its range.
struct GridPosition {
  int scroll;
  int row;
};
GridPosition MoveDown(GridPosition at);
GridPosition MoveUp(GridPosition at);

}  // namespace quarvel
