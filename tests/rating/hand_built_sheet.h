#pragma once

#include <cstdint>
#include <utility>

#include "balance/scheme.h"

namespace quarvel::testing {

// One year's balance sheet built by hand, with the totals the scheme gives:
// current assets 500.000 (cash 50.000, receivables 300.000, inventories
// 150.000), fixed assets 400.000, current liabilities 250.000, long-term
// 200.000, equity 450.000; revenues 1.200.000, EBIT 210.000, net result
// 140.000.
inline BalanceAmounts HandBuiltSheet() {
  const std::pair<int, std::int64_t> entries[] = {
      {7, 50'000},    {12, 300'000},   {20, 150'000},  {32, 400'000},  {62, 250'000},
      {75, 200'000},  {86, 350'000},   {93, 100'000},  {97, 1'200'000}, {104, 700'000},
      {112, 250'000}, {115, 40'000},   {126, 20'000},  {133, 50'000},
  };
  BalanceAmounts sheet{};
  for (auto [item, units] : entries) sheet[item] = FixedPoint4::FromRaw(units * FixedPoint4::kScale);
  ComputeTotals(sheet);
  return sheet;
}

// The fifteen indicators of that sheet, worked out on paper from each
// formula's text and rounded to four decimals.
inline constexpr double kHandBuiltIndicators[16] = {
    0,
    1.125,   // 1  equity 450.000 / fixed assets 400.000
    0.5,     // 2  equity / (fixed 400.000 + current 500.000)
    0.2,     // 3  cash 50.000 / current liabilities 250.000
    1.4,     // 4  (cash + receivables 350.000) / current liabilities
    2,       // 5  current assets 500.000 / current liabilities
    1.625,   // 6  (equity + long-term 650.000) / fixed assets
    1.1818,  // 7  650.000 / (fixed assets + inventories 550.000)
    0.5556,  // 8  current assets / invested capital 900.000
    0.2778,  // 9  current liabilities / all sources 900.000
    0.175,   // 10 EBIT 210.000 / revenues 1.200.000
    0.2333,  // 11 EBIT / invested capital
    0.3111,  // 12 net result 140.000 / equity
    1.3333,  // 13 revenues / invested capital
    8,       // 14 revenues / inventories
    2.4,     // 15 revenues / current assets
};

}  // namespace quarvel::testing
