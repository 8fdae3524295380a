#pragma once

#include <array>

#include "common/fixed_point4.h"
#include "rating/indicator_set.h"
#include "store/records.h"

namespace quarvel {

// One row of the indicator parameters screen as the user left it.
struct IndicatorRow {
  FixedPoint4 standardValue;
  FixedPoint4 weight;
  bool included = false;
};
using IndicatorRows = std::array<IndicatorRow, kIndicatorCount + 1>;  // rows 1..15

// Reads the company's indicator set into `set`; on a failed read (reported)
// `set` keeps what it held and the result is false.
bool LoadIndicatorSet(IndicatorRecord& set);

// The rows a stored set shows: excluded rows at 0.
IndicatorRows RowsOf(const IndicatorRecord& set);

// The row after its check box is ticked (the stored values come back) or
// cleared (0 and 0).
IndicatorRow RowAfterTick(const IndicatorRecord& stored, int index, bool included);

// The sum of the fifteen coefficients, exact to four decimals.
FixedPoint4 WeightSum(const IndicatorRows& rows);

// "&Registra": validates in order (sum, then values, then coefficients) with
// the first failure's message; when all hold, writes the set with the texts
// of the stored record. True only when the set was written: a stored record
// that cannot be read again, or a failed write, is reported and stores
// nothing.
bool StoreIndicatorSet(const IndicatorRows& rows);

}  // namespace quarvel
