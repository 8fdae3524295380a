#pragma once

#include <string>
#include <string_view>

#include "common/fixed_point4.h"

namespace quarvel {

// The decimal and grouping separators numbers are shown and typed with.
struct NumberSeparators {
  std::string decimal;
  std::string grouping;
};

NumberSeparators ItalianSeparators();
// The separators of the system locale (what the user's regional settings
// say); Italian ones where no locale is set (C or POSIX) or it is missing.
NumberSeparators SystemNumberSeparators();

// The separators every format and parse below uses; the program sets them
// once at start-up from the system locale, tests set them explicitly.
const NumberSeparators& CurrentNumberSeparators();
void SetNumberSeparators(NumberSeparators separators);

// `decimals` places (0..4), rounded half away from zero; thousands grouped
// when asked. A value that rounds to zero never shows a minus sign.
std::string FormatFixed(FixedPoint4 value, int decimals, bool groupThousands,
                        const NumberSeparators& separators = CurrentNumberSeparators());

// For programs rather than people: a point and `decimals` places, no grouping.
std::string FormatForMachines(FixedPoint4 value, int decimals);

std::string FormatAmount(FixedPoint4 value);     // "#,##0.00"
std::string FormatIndicator(FixedPoint4 value);  // "#0.0000"
std::string FormatScore(FixedPoint4 value);      // "#0.00"

}  // namespace quarvel
