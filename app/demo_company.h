#pragma once

#include <vector>

#include "balance/scheme.h"
#include "store/records.h"

namespace quarvel {

// Three years (2006-2008) of balance sheets of the demo company, with their
// totals, so that a new user can rate it at once.
std::vector<BalanceRecord> DemoBalanceSheets();

}  // namespace quarvel
