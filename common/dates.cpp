#include "common/dates.h"

#include <ctime>

#include "common/platform.h"

namespace quarvel {
namespace {

// The number read from the leading digits of a text, as a numeric field
// would read it: "__/__/____" and "" read 0, "07/0_/2010" reads 7.
long LeadingNumber(const std::string& text) {
  long value = 0;
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > 100'000'000) break;
  }
  return value;
}

int Number(const std::string& text, std::size_t from, std::size_t length) {
  int value = 0;
  for (std::size_t at = from; at < from + length; ++at) {
    if (text[at] < '0' || text[at] > '9') return -1;
    value = value * 10 + (text[at] - '0');
  }
  return value;
}

std::string LocalTimeText(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

}  // namespace

bool IsValidDate(const std::string& text) {
  if (text.size() != 10 || text.find('_') != std::string::npos) return false;
  const int day = Number(text, 0, 2);
  const int month = Number(text, 3, 2);
  const int year = Number(text, 6, 4);
  if (day < 1 || day > 31) return false;
  if (month < 1 || month > 12) return false;
  if (day == 31 && (month == 11 || month == 4 || month == 6 || month == 9)) return false;
  if (month == 2 && !IsLeapYear(year) && day > 28) return false;
  if (month == 2 && IsLeapYear(year) && day > 29) return false;
  return year >= 1900 && year <= 2050;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool ValidateDate(std::string& text) {
  if (text == "__/__/__" || text == "__/__/____" || LeadingNumber(text) == 0) text.clear();
  const bool valid = IsValidDate(text);
  if (!valid) {
    Beep();
    ShowMessage("La data inserita non è valida", message_style::kWarning, "Errore");
  }
  return valid;
}

std::string TodayText() { return LocalTimeText("%d/%m/%Y"); }

std::string NowText() { return LocalTimeText("%H:%M:%S"); }

}  // namespace quarvel
