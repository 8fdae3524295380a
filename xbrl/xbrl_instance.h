#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/fixed_point4.h"

// A filed XBRL instance of the Italian civil-code taxonomy, read safely:
// its scheme, its release, and the monetary facts of each year it holds.
namespace quarvel {

struct XbrlYear {
  int year = 0;
  std::map<std::string, FixedPoint4> balanceSheet;  // facts at the year's closing instant
  std::map<std::string, FixedPoint4> income;        // facts of the period ending in the year
};

struct XbrlFiling {
  std::string scheme;   // "ordinario", "abbreviato", "micro", or empty when the file does not say
  std::string release;  // the taxonomy's date, e.g. "2018-11-04"
  std::vector<XbrlYear> years;  // the latest first
};

// The largest file read.
inline constexpr std::size_t kLargestXbrlFile = 32 * 1024 * 1024;

// Reads the instance in `bytes`. Refused, with `error` in Italian, when it is
// not well-formed XML, declares a DTD or entities, is not an XBRL instance of
// the civil-code taxonomy, holds no balance-sheet fact, or gives one element
// two different values for the same period.
bool ParseXbrl(const std::string& bytes, XbrlFiling& filing, std::string& error);
// The same from a file, refused beyond kLargestXbrlFile.
bool ReadXbrl(const std::string& path, XbrlFiling& filing, std::string& error);

}  // namespace quarvel
