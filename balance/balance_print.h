#pragma once

#include <string>

#include "balance/scheme.h"
#include "print/print_document.h"

namespace quarvel {

// The printed balance sheet of one year: the company's name, then one
// framed table of items 1..135 with the year heading the amounts; totals in
// bold, headings and blank lines without an amount.
print::Document BuildBalancePrint(const std::string& companyName, const std::string& year,
                                  const BalanceAmounts& amounts);

}  // namespace quarvel
