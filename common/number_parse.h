#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/fixed_point4.h"
#include "common/number_format.h"

namespace quarvel {

enum class NumberInputError { kNone, kEmpty, kNotANumber, kOutOfRange };

struct NumberInput {
  std::optional<FixedPoint4> value;
  NumberInputError error = NumberInputError::kNone;
};

// Reads what a user typed into a numeric field: an optional sign, digits with
// the grouping separator only between proper groups of three, an optional
// decimal separator and fraction; blanks around are ignored. More than four
// decimals round to four, an exact half to the even neighbour.
NumberInput ParseNumber(std::string_view text,
                        const NumberSeparators& separators = CurrentNumberSeparators());

// The Italian message for a refused input (empty for kNone).
std::string NumberInputMessage(NumberInputError error);

}  // namespace quarvel
