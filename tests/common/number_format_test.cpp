#include "common/number_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "common/number_parse.h"

namespace quarvel {
namespace {

FixedPoint4 Raw(std::int64_t raw) { return FixedPoint4::FromRaw(raw); }

TEST(NumberFormat, ThreeFormatsWithItalianSeparators) {
  struct Case {
    std::int64_t raw;
    std::string amount, indicator, score;
  };
  const Case cases[] = {
      {12'345'000, "1.234,50", "1234,5000", "1234,50"},
      {-2'500, "-0,25", "-0,2500", "-0,25"},
      {0, "0,00", "0,0000", "0,00"},
      {1'234'567'890'000, "123.456.789,00", "123456789,0000", "123456789,00"},
      {1'000'000, "100,00", "100,0000", "100,00"},
      {125, "0,01", "0,0125", "0,01"},   // 0.0125 rounds half away from zero
      {-49, "0,00", "-0,0049", "0,00"},  // no minus sign on a zero
      {-50, "-0,01", "-0,0050", "-0,01"},
      {std::numeric_limits<std::int64_t>::min(), "-922.337.203.685.477,58", "-922337203685477,5808",
       "-922337203685477,58"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatAmount(Raw(c.raw)), c.amount) << c.raw;
    EXPECT_EQ(FormatIndicator(Raw(c.raw)), c.indicator) << c.raw;
    EXPECT_EQ(FormatScore(Raw(c.raw)), c.score) << c.raw;
  }
}

TEST(NumberFormat, FollowsTheSeparatorsInForce) {
  SetNumberSeparators({".", ","});
  EXPECT_EQ(FormatAmount(Raw(12'345'000)), "1,234.50");
  SetNumberSeparators(ItalianSeparators());
  EXPECT_EQ(FormatAmount(Raw(12'345'000)), "1.234,50");
}

TEST(NumberFormat, WithoutALocaleNumbersAreItalian) {
  for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_YY.non-installato"}) {
    setenv("LC_ALL", name, 1);
    const NumberSeparators separators = SystemNumberSeparators();
    EXPECT_EQ(separators.decimal, ",") << name;
    EXPECT_EQ(separators.grouping, ".") << name;
  }
  unsetenv("LC_ALL");
}

TEST(NumberParse, ReadsWhatUsersType) {
  struct Case {
    const char* text;
    std::int64_t raw;
  };
  const Case cases[] = {
      {"1.234,50", 12'345'000},
      {"-12,5", -125'000},
      {"1000", 10'000'000},
      {"  7 ", 70'000},
      {"+3", 30'000},
      {",5", 5'000},
      {"12,", 120'000},
      {"1.234.567", 12'345'670'000},
      {"0,33333", 3'333},
      {"0,33335", 3'334},
      {"0,33345", 3'334},
      {"0,333451", 3'335},
      {"-0,00005", 0},
      // The largest amount the archives keep exactly, either sign.
      {"549.755.813.887,9999", 5'497'558'138'879'999},
      {"-549755813887,9999", -5'497'558'138'879'999},
  };
  for (const Case& c : cases) {
    const NumberInput input = ParseNumber(c.text);
    ASSERT_TRUE(input.value.has_value()) << c.text;
    EXPECT_EQ(input.value->Raw(), c.raw) << c.text;
    EXPECT_EQ(input.error, NumberInputError::kNone);
  }
}

TEST(NumberParse, RefusesAnythingElseWithAReason) {
  struct Case {
    const char* text;
    NumberInputError error;
  };
  const Case cases[] = {
      {"", NumberInputError::kEmpty},
      {"   ", NumberInputError::kEmpty},
      {"abc", NumberInputError::kNotANumber},
      {"12a", NumberInputError::kNotANumber},
      {"1,2,3", NumberInputError::kNotANumber},
      {"1.5", NumberInputError::kNotANumber},  // a point is no decimal separator here
      {"12.34,5", NumberInputError::kNotANumber},
      {"1.2345", NumberInputError::kNotANumber},
      {".123", NumberInputError::kNotANumber},
      {"-", NumberInputError::kNotANumber},
      {",", NumberInputError::kNotANumber},
      {"--1", NumberInputError::kNotANumber},
      {"1 000", NumberInputError::kNotANumber},
      {"549755813888", NumberInputError::kOutOfRange},
      {"-549755813887,99995", NumberInputError::kOutOfRange},  // rounds past the bound
      {"900719925474,0991", NumberInputError::kOutOfRange},
      {"922337203685478", NumberInputError::kOutOfRange},
      {"99999999999999999999999", NumberInputError::kOutOfRange},
  };
  for (const Case& c : cases) {
    const NumberInput input = ParseNumber(c.text);
    EXPECT_FALSE(input.value.has_value()) << c.text;
    EXPECT_EQ(input.error, c.error) << c.text;
    EXPECT_FALSE(NumberInputMessage(c.error).empty());
  }
  EXPECT_EQ(NumberInputMessage(NumberInputError::kOutOfRange),
            "Il valore inserito è troppo grande: il massimo consentito è 549.755.813.887,9999");
}

}  // namespace
}  // namespace quarvel
