#include "common/number_format.h"

#include <cstdint>
#include <cstdlib>
#include <locale>
#include <stdexcept>

namespace quarvel {
namespace {

NumberSeparators& Separators() {
  static NumberSeparators separators = SystemNumberSeparators();
  return separators;
}

constexpr std::int64_t Pow10(int exponent) {
  std::int64_t result = 1;
  for (int i = 0; i < exponent; ++i) result *= 10;
  return result;
}

std::string GroupThousands(const std::string& digits, const std::string& separator) {
  std::string grouped;
  const std::size_t firstGroup = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  grouped.append(digits, 0, firstGroup);
  for (std::size_t at = firstGroup; at < digits.size(); at += 3) {
    grouped += separator;
    grouped.append(digits, at, 3);
  }
  return grouped;
}

}  // namespace

NumberSeparators ItalianSeparators() { return {",", "."}; }

NumberSeparators SystemNumberSeparators() {
  try {
    const std::locale system("");
    // No locale chosen (C, POSIX, C.UTF-8): the program's own, Italian,
    // as its texts and guide are.
    const std::string name = system.name();
    if (name == "C" || name == "POSIX" || name.starts_with("C.")) return ItalianSeparators();
    const auto& punctuation = std::use_facet<std::numpunct<char>>(system);
    return {std::string(1, punctuation.decimal_point()),
            std::string(1, punctuation.thousands_sep())};
  } catch (const std::runtime_error&) {
    // A locale named in the environment but not installed: the same.
    return ItalianSeparators();
  }
}

const NumberSeparators& CurrentNumberSeparators() { return Separators(); }

void SetNumberSeparators(NumberSeparators separators) { Separators() = std::move(separators); }

std::string FormatFixed(FixedPoint4 value, int decimals, bool groupThousands,
                        const NumberSeparators& separators) {
  const std::int64_t raw = value.Raw();
  const bool negative = raw < 0;
  // Work on the magnitude as unsigned so that the most negative value is safe.
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
  const auto dropped = static_cast<std::uint64_t>(Pow10(4 - decimals));
  magnitude = (magnitude + dropped / 2) / dropped;

  const auto unit = static_cast<std::uint64_t>(Pow10(decimals));
  const std::string integerDigits = std::to_string(magnitude / unit);
  std::string text;
  if (negative && magnitude != 0) text += '-';
  text += groupThousands ? GroupThousands(integerDigits, separators.grouping) : integerDigits;
  if (decimals > 0) {
    std::string fraction = std::to_string(magnitude % unit);
    text += separators.decimal;
    text.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
    text += fraction;
  }
  return text;
}

std::string FormatForMachines(FixedPoint4 value, int decimals) {
  return FormatFixed(value, decimals, false, {".", ""});
}

std::string FormatAmount(FixedPoint4 value) { return FormatFixed(value, 2, true); }
std::string FormatIndicator(FixedPoint4 value) { return FormatFixed(value, 4, false); }
std::string FormatScore(FixedPoint4 value) { return FormatFixed(value, 2, false); }

}  // namespace quarvel
