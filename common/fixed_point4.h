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

  // The archives keep numbers as 64-bit doubles. Below 2^39 the doubles lie
  // closer together than a ten-thousandth, so every four-decimal value has a
  // double of its own and comes back exactly; above it neighbours collide
  // (900.719.925.474,0987 and ,0988 are one double). The largest value kept
  // exactly is therefore 549.755.813.887,9999.
  static constexpr std::int64_t kLargestStorableRaw = (std::int64_t{1} << 39) * kScale - 1;
  static constexpr FixedPoint4 LargestStorable() { return FromRaw(kLargestStorableRaw); }

  // The value a double read from an archive stands for: the exact inverse of
  // ToDouble for every storable value (where the product by 10,000 may land
  // on a half that FromDouble would round the wrong way), else FromDouble.
  static std::optional<FixedPoint4> FromStoredDouble(double value);

  constexpr std::int64_t Raw() const { return raw_; }
  // True when the archives keep this value exactly.
  constexpr bool IsStorable() const {
    return raw_ >= -kLargestStorableRaw && raw_ <= kLargestStorableRaw;
  }
  double ToDouble() const { return static_cast<double>(raw_) / kScale; }
  constexpr bool IsZero() const { return raw_ == 0; }

  std::optional<FixedPoint4> Plus(FixedPoint4 other) const;
  std::optional<FixedPoint4> Minus(FixedPoint4 other) const;

  friend constexpr auto operator<=>(FixedPoint4, FixedPoint4) = default;

 private:
  std::int64_t raw_ = 0;
};

}  // namespace quarvel
