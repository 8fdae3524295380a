#pragma once

#include <array>
#include <string>

#include "common/fixed_point4.h"
#include "store/records.h"

namespace quarvel {

// The reclassified balance sheet: items 1..150 (element 0 unused).
inline constexpr int kLastBalanceItem = 150;
using BalanceAmounts = std::array<FixedPoint4, kBalanceItemSlots>;

enum class ItemKind { kEntry, kTotal, kHeading, kBlank };

ItemKind KindOfItem(int item);

// The four presentation tables every grid uses, indexed by item 1..150.
struct BalanceSchemeTables {
  std::array<std::string, kBalanceItemSlots> SchemeLabels;
  std::array<bool, kBalanceItemSlots> Emphasised{};  // headings and totals
  std::array<bool, kBalanceItemSlots> ReadOnly{};    // headings, totals and blanks
  std::array<bool, kBalanceItemSlots> Computed{};    // totals
};

// Fills the tables from the scheme; the same result every time.
const BalanceSchemeTables& LoadBalanceScheme();

// Recomputes the 21 totals in place, in the scheme's order. A step whose sum
// leaves the range the archives keep exactly (FixedPoint4::IsStorable) is
// skipped (its total keeps its value) and the result is false.
bool ComputeTotals(BalanceAmounts& amounts);

// Conversions between a stored balance sheet and the working amounts; an
// amount beyond the fixed-point range reads as 0 and makes the result false.
bool AmountsFromRecord(const BalanceRecord& record, BalanceAmounts& amounts);
void AmountsToRecord(const BalanceAmounts& amounts, BalanceRecord& record);

}  // namespace quarvel
