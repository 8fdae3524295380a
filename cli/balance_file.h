#pragma once

#include <istream>
#include <optional>
#include <string>

#include "balance/scheme.h"

namespace quarvel::cli {

// A balance sheet read from a text file: one "item;amount" per line for
// entry items only (amount with a decimal comma or point and no thousands
// separator; "#" starts a comment line, blank lines are skipped), with its
// totals computed. On the first bad line `error` says which and why.
struct BalanceFile {
  std::optional<BalanceAmounts> amounts;
  std::string error;
};
BalanceFile ReadBalanceFile(std::istream& in);

}  // namespace quarvel::cli
