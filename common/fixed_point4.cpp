#include "common/fixed_point4.h"

#include <cfenv>
#include <cmath>

namespace quarvel {

std::optional<FixedPoint4> FixedPoint4::FromDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // nearbyint follows the current rounding mode; pin it to nearest-even so a
  // caller that changed the mode cannot change stored amounts.
  const int previousMode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double scaled = std::nearbyint(value * static_cast<double>(kScale));
  std::fesetround(previousMode);
  // 2^63 is exactly representable; every double strictly below it fits.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(scaled >= -kLimit && scaled < kLimit)) return std::nullopt;
  return FromRaw(static_cast<std::int64_t>(scaled));
}

std::optional<FixedPoint4> FixedPoint4::FromStoredDouble(double value) {
  const std::optional<FixedPoint4> nearest = FromDouble(value);
  if (!nearest || !nearest->IsStorable()) return nearest;
  for (const std::int64_t step : {0, -1, 1}) {
    const FixedPoint4 candidate = FromRaw(nearest->Raw() + step);
    if (candidate.ToDouble() == value) return candidate;
  }
  return nearest;
}

std::optional<FixedPoint4> FixedPoint4::Plus(FixedPoint4 other) const {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(raw_, other.raw_, &sum)) return std::nullopt;
  return FromRaw(sum);
}

std::optional<FixedPoint4> FixedPoint4::Minus(FixedPoint4 other) const {
  std::int64_t difference = 0;
  if (__builtin_sub_overflow(raw_, other.raw_, &difference)) return std::nullopt;
  return FromRaw(difference);
}

}  // namespace quarvel
