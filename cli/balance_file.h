#pragma once

#include <istream>
#include <optional>
#include <string>

#include "balance/scheme.h"

namespace quarvel::cli {

// A balance sheet read from a text file: one "item;amount" per line for
// entry items only (amount with a decimal comma or point and no thousands
// separator; "#" starts a comment line, blank lines are skipped; a leading
// UTF-8 byte-order mark is passed over), with its totals computed. On the
// first bad line, or a file without a single amount, `error` says which and
// why, quoting at most 80 characters of what was read.
struct BalanceFile {
  std::optional<BalanceAmounts> amounts;
  std::string error;
};
BalanceFile ReadBalanceFile(std::istream& in);

// The same from the file at `path`; a path that is a folder, or a file that
// cannot be read to its end, is refused as well.
BalanceFile ReadBalanceFileAt(const std::string& path);

}  // namespace quarvel::cli
