#include "common/number_parse.h"

#include <cstdint>
#include <limits>

namespace quarvel {
namespace {

// Wide enough that no sum of parsed digits overflows before it is checked.
__extension__ typedef __int128 Wide;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool ConsumePrefix(std::string_view& text, std::string_view prefix) {
  if (prefix.empty() || text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Splits "1.234.567" into its digits, checking that groups after the first
// hold exactly three digits. Returns false for a misplaced separator.
bool ReadIntegerPart(std::string_view& text, const std::string& grouping, std::string& digits) {
  std::size_t groupLength = 0;
  bool grouped = false;
  while (!text.empty()) {
    if (IsDigit(text.front())) {
      digits += text.front();
      text.remove_prefix(1);
      ++groupLength;
    } else if (ConsumePrefix(text, grouping)) {
      const bool firstGroupOk = !grouped && groupLength >= 1 && groupLength <= 3;
      const bool laterGroupOk = grouped && groupLength == 3;
      if (!firstGroupOk && !laterGroupOk) return false;
      grouped = true;
      groupLength = 0;
    } else {
      break;
    }
  }
  return !grouped || groupLength == 3;
}

}  // namespace

NumberInput ParseNumber(std::string_view text, const NumberSeparators& separators) {
  text = Trim(text);
  if (text.empty()) return {std::nullopt, NumberInputError::kEmpty};

  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }

  std::string integerDigits;
  if (!ReadIntegerPart(text, separators.grouping, integerDigits)) {
    return {std::nullopt, NumberInputError::kNotANumber};
  }
  std::string fractionDigits;
  if (ConsumePrefix(text, separators.decimal)) {
    while (!text.empty() && IsDigit(text.front())) {
      fractionDigits += text.front();
      text.remove_prefix(1);
    }
  }
  if (!text.empty() || (integerDigits.empty() && fractionDigits.empty())) {
    return {std::nullopt, NumberInputError::kNotANumber};
  }

  constexpr Wide kLimit = static_cast<Wide>(std::numeric_limits<std::int64_t>::max()) + 1;
  Wide raw = 0;
  for (char digit : integerDigits) {
    raw = raw * 10 + (digit - '0');
    if (raw * FixedPoint4::kScale > kLimit) return {std::nullopt, NumberInputError::kOutOfRange};
  }
  raw *= FixedPoint4::kScale;
  Wide unit = FixedPoint4::kScale;
  for (std::size_t i = 0; i < fractionDigits.size() && i < 4; ++i) {
    unit /= 10;
    raw += (fractionDigits[i] - '0') * unit;
  }
  if (fractionDigits.size() > 4) {
    // Round the exact decimal tail: above half up, below down, a half to even.
    const std::string_view tail = std::string_view(fractionDigits).substr(4);
    const bool aboveHalf =
        tail.front() > '5' || (tail.front() == '5' && tail.find_first_not_of('0', 1) != tail.npos);
    const bool exactHalf = tail.front() == '5' && !aboveHalf;
    if (aboveHalf || (exactHalf && raw % 2 != 0)) ++raw;
  }
  if (negative) raw = -raw;
  const FixedPoint4 value = FixedPoint4::FromRaw(static_cast<std::int64_t>(raw));
  if (raw >= kLimit || raw < -kLimit || !value.IsStorable()) {
    return {std::nullopt, NumberInputError::kOutOfRange};
  }
  return {value, NumberInputError::kNone};
}

std::string NumberInputMessage(NumberInputError error) {
  switch (error) {
    case NumberInputError::kNone:
      return {};
    case NumberInputError::kEmpty:
      return "Inserire un valore numerico";
    case NumberInputError::kNotANumber:
      return "Il valore inserito non è un numero valido";
    case NumberInputError::kOutOfRange:
      return "Il valore inserito è troppo grande: il massimo consentito è " +
             FormatFixed(FixedPoint4::LargestStorable(), 4, true);
  }
  return {};
}

}  // namespace quarvel
