/*
 * Tests FixedPoint4, an int64 count of ten-thousandths. It covers conversion from doubles with
 * rounding and range checks, the bound within which values survive a trip through a stored double,
 * and overflow-checked sums. Conversions and sums return an empty optional instead of a wrong
 * value.
 */
#include "common/fixed_point4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace quarvel {
namespace {

TEST(FixedPoint4, FromDoubleRoundsToNearestAndHalvesToEven) {
  struct Case {
    double value;
    std::int64_t raw;
  };
  // Raw is the value times 10,000, rounded to nearest with ties to even: 0.00025 gives 2.5 and
  // rounds to 2, 0.00035 gives 3.5 and rounds to 4, and 0.12355 gives 1235.5 and rounds to 1236.
  const Case cases[] = {
      {1234.5, 12'345'000},
      {-0.25, -2'500},
      {0.00004, 0},
      {0.00006, 1},
      {0.00005, 0},
      {0.00025, 2},
      {0.00035, 4},
      {0.12345, 1'234},
      {0.12355, 1'236},
      {-0.00025, -2},
      {-0.00035, -4},
      {2.5, 25'000},
      {1e14, 1'000'000'000'000'000'000},
  };
  for (const Case& c : cases) {
    const auto converted = FixedPoint4::FromDouble(c.value);
    ASSERT_TRUE(converted.has_value()) << c.value;
    EXPECT_EQ(converted->Raw(), c.raw) << c.value;
  }
}

TEST(FixedPoint4, FromDoubleRefusesWhatDoesNotFit) {
  // Scaled by 10,000, ±9.3e14 becomes ±9.3e18, beyond the int64 limit of about 9.22e18, while
  // 9.2e14 still fits.
  for (double value : {std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), 9.3e14, -9.3e14}) {
    EXPECT_FALSE(FixedPoint4::FromDouble(value).has_value()) << value;
  }
  EXPECT_TRUE(FixedPoint4::FromDouble(9.2e14).has_value());
}

// The archives keep amounts as doubles: every value up to the bound comes
// back exactly.
TEST(FixedPoint4, StorableValuesSurviveTheTripThroughADouble) {
  const FixedPoint4 largest = FixedPoint4::LargestStorable();
  // This is 549,755,813,887.9999, just below 2^39.
  EXPECT_EQ(largest.Raw(), 5'497'558'138'879'999);
  EXPECT_TRUE(largest.IsStorable());
  EXPECT_FALSE(FixedPoint4::FromRaw(largest.Raw() + 1).IsStorable());
  EXPECT_FALSE(FixedPoint4::FromRaw(-largest.Raw() - 1).IsStorable());
  // Its product by 10,000 rounds onto ...931,5: FromDouble alone would give ...932.
  EXPECT_EQ(FixedPoint4::FromStoredDouble(425360869148.8931)->Raw(), 4'253'608'691'488'931);
  // A double no storable value became is read as FromDouble reads it.
  EXPECT_EQ(FixedPoint4::FromStoredDouble(0.00005)->Raw(), 0);

  // A fixed seed makes the pseudo-random sequence the same on every run; the top 53 bits, reduced
  // modulo largest plus one, give a raw value from 0 to largest.
  std::uint64_t state = 1;
  for (int step = 0; step < 4000; ++step) {
    // Raw values spread over the whole storable range, and the ones nearest the bound.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto raw = static_cast<std::int64_t>((state >> 11) % (largest.Raw() + 1));
    // The last two values walk down from the bound one step at a time, covering its 4000 nearest
    // values on each side.
    for (const std::int64_t value : {raw, -raw, largest.Raw() - step, -(largest.Raw() - step)}) {
      const auto back = FixedPoint4::FromStoredDouble(FixedPoint4::FromRaw(value).ToDouble());
      ASSERT_TRUE(back.has_value()) << value;
      ASSERT_EQ(back->Raw(), value);
    }
  }
}

TEST(FixedPoint4, SumsAreExactAndOverflowIsReported) {
  const auto a = *FixedPoint4::FromDouble(0.1);
  const auto b = *FixedPoint4::FromDouble(0.2);
  EXPECT_EQ(a.Plus(b)->Raw(), 3'000);
  EXPECT_EQ(a.Minus(b)->Raw(), -1'000);
  // Unlike adding the doubles 0.1 and 0.2, the raw sum of 1,000 and 2,000 is exact.
  EXPECT_DOUBLE_EQ(a.Plus(b)->ToDouble(), 0.3);

  const auto max = FixedPoint4::FromRaw(std::numeric_limits<std::int64_t>::max());
  const auto min = FixedPoint4::FromRaw(std::numeric_limits<std::int64_t>::min());
  const auto one = FixedPoint4::FromRaw(1);
  EXPECT_FALSE(max.Plus(one).has_value());
  EXPECT_FALSE(min.Minus(one).has_value());
  EXPECT_FALSE(FixedPoint4().Minus(min).has_value());
  EXPECT_EQ(max.Minus(one)->Raw(), std::numeric_limits<std::int64_t>::max() - 1);
}

}  // namespace
}  // namespace quarvel
