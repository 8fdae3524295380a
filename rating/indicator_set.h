#pragma once

#include "store/records.h"

namespace quarvel {

inline constexpr int kIndicatorCount = 15;

// The fifteen indicators every new company starts with, all included, with
// their standard values and weights (which add up to 1).
IndicatorRecord DefaultIndicatorSet();

}  // namespace quarvel
