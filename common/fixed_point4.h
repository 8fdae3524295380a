#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace quarvel {

// The numeric type of every amount, indicator, deviation and score held in
// memory: a signed count of ten-thousandths. Sums and differences are exact;
// anything that would leave the 64-bit range is reported as std::nullopt so
// that callers can skip the faulting step instead of carrying a wrapped value.
class FixedPoint4 {
 public:
  static constexpr std::int64_t kScale = 10'000;

  constexpr FixedPoint4() = default;

  static constexpr FixedPoint4 FromRaw(std::int64_t tenThousandths) {
    FixedPoint4 value;
    value.raw_ = tenThousandths;
    return value;
  }

  // Multiplies by 10,000 and rounds to the nearest integer, an exact half to
  // the even neighbour. Fails for NaN, infinities and values out of range.
  static std::optional<FixedPoint4> FromDouble(double value);

  constexpr std::int64_t Raw() const { return raw_; }
  double ToDouble() const { return static_cast<double>(raw_) / kScale; }
  constexpr bool IsZero() const { return raw_ == 0; }

  std::optional<FixedPoint4> Plus(FixedPoint4 other) const;
  std::optional<FixedPoint4> Minus(FixedPoint4 other) const;

  friend constexpr auto operator<=>(FixedPoint4, FixedPoint4) = default;

 private:
  std::int64_t raw_ = 0;
};

}  // namespace quarvel
