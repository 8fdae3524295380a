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
  kNoName,        // empty or too long: focus the name
  kNoYear,        // focus the year
  kYearTooEarly,  // or beyond four digits: focus the year
  kDuplicateName,
  kRegisterFull,  // no free slot, or the slot could not be written
};

// Registers the company in the first never-used slot (else the first freed
// one), creates its balance-sheet, simulation and indicator archives with
// the default indicators and an empty balance sheet of its first year. The
// company in use does not change.
CompanyCreation CreateCompany(const NewCompany& company);

// The three archives of a new company in slot `code`, the default indicator
// set and an empty balance sheet of `year` (key `yearKey`); with
// `onlyMissing`, only the archives that do not exist yet. Failures to create
// an archive are reported; the rest only leaves its status.
void CreateCompanyArchives(const std::string& code, int year, const std::string& yearKey,
                           bool onlyMissing);

}  // namespace quarvel
