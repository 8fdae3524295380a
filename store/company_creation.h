#pragma once

#include <string>

namespace quarvel {

// What the new-company screen was given.
struct NewCompany {
  std::string Name;
  std::string Address;
  std::string City;
  std::string VatNumber;
  std::string YearText;  // "Anno contabile" as typed; empty counts as 0
  std::string Sector;
  std::string Phone;
};

enum class CompanyCreation {
  kCreated,       // "Operazione effettuata" was shown: close the screen
  kNoName,        // empty, blank, too long or with characters refused: focus the name
  kNoYear,        // focus the year
  kYearTooEarly,  // or too late for a four-digit year after it: focus the year
  kDuplicateName,
  kRegisterFull,  // no free slot
  kNotCreated,    // an archive or the register could not be written (reported): nothing kept
};

// The latest first year a company may have: the balance-sheet screen
// offers the year after the last stored one, and a year has four digits.
inline constexpr int kLastFirstYear = 9998;

// Registers the company in the first never-used slot (else the first freed
// one) with its balance-sheet, simulation and indicator archives, the
// default indicators and an empty balance sheet of its first year. All or
// nothing: the archives are made first and the slot is written last, in one
// transaction on the register with the slot search, so that two processes
// never take one slot and an interrupted creation leaves the slot free. The
// company in use does not change. `code` receives the new company's slot.
CompanyCreation CreateCompany(const NewCompany& company, std::string* code = nullptr);

// The three archives of a company in slot `code`, the default indicator set
// and an empty balance sheet of `year` (key `yearKey`); with `onlyMissing`,
// only the archives that do not exist yet. Every failure is reported; on
// one, the archives this call made are removed again and the result is false.
bool CreateCompanyArchives(const std::string& code, int year, const std::string& yearKey,
                           bool onlyMissing);

}  // namespace quarvel
