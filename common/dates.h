#pragma once

#include <string>

namespace quarvel {

// Gregorian leap years: divisible by 4, except centuries not divisible by 400.
bool IsLeapYear(int year);

// A date "dd/mm/yyyy" of the calendar, years 1900 to 2050.
bool IsValidDate(const std::string& text);

// The date check of a field with the mask "__/__/____". An untouched mask or
// a text whose leading number is 0 is emptied first. An invalid date beeps
// and shows "La data inserita non è valida".
bool ValidateDate(std::string& text);

// Today's date as "dd/mm/yyyy".
std::string TodayText();
// The current local time as "hh:mm:ss".
std::string NowText();

}  // namespace quarvel
