#pragma once

#include <string>
#include <vector>

#include "store/record_store.h"

namespace quarvel {

// The company register `dataz` as a whole: its initialisation, the company
// choice and the company data of the company in use. The register is the
// one open at State().Handles.Companies.

inline constexpr int kRegisterSlots = 999;
// The register's name index is this many characters wide.
inline constexpr std::size_t kCompanyNameLength = 40;
inline constexpr const char* kDemoCompanyName = "Azienda di prova";
inline constexpr int kDemoFirstYear = 2006;

// What is wrong with a company name beyond being blank: longer than the name
// index, not UTF-8, or holding line breaks, tabs or other control
// characters. nullptr when it can be stored.
const char* CompanyNameProblem(const std::string& name);

// Three-digit slot code: 1 -> "001".
std::string SlotCode(int slot);

// Opens the register of the data directory at State().Handles.Companies;
// a failure is reported with `position`.
bool OpenRegister(int position);
// Closes it, so that its files can be copied or replaced.
void CloseRegister(int position);
// Reads the company in use (State().CompanyCode) again into CurrentCompany.
void RereadCurrentCompany();

// Writes a new register at `archiveName` (replacing one there): 999 free
// slots and the demo company in "001", in one transaction.
Status WriteNewRegister(const std::string& archiveName);

// Recreates the register of the data directory, closed before and after;
// false when it could not be written whole (the failure is reported).
bool InitialiseRegister();

// The names of the occupied slots, in name order.
std::vector<std::string> RegisteredCompanyNames();

// The entry to preselect: the one named in `www` (the last match), else the
// first; -1 for an empty list. A missing `www` is reported once.
int PreselectedCompany(const std::vector<std::string>& names);

enum class CompanyChoice {
  kNothing,    // no name given
  kNotOpened,  // not in the register: "Archivi azienda non aperti" was shown
  kChosen,     // CompanyCode and CurrentCompany now name it
};
// Makes the named company the one in use. The caller runs the login first
// when CurrentCompany.Password is not empty.
CompanyChoice ConfirmCompany(const std::string& name);

// The fields of the company data screen.
struct CompanyData {
  std::string Name;
  std::string Address;
  std::string City;
  std::string VatNumber;
  std::string Sector;
  std::string Phone;

  friend bool operator==(const CompanyData&, const CompanyData&) = default;
};

// Reads the company in use into CurrentCompany and returns its fields.
CompanyData CompanyDataLoad();

enum class CompanyDataSave {
  kSaved,      // written: close the screen
  kNotSaved,   // the write failed and was reported: the screen stays
  kNoName,     // "La ragione sociale non è stata inserita": focus the name
  kNameTaken,  // "Ragione sociale già registrata"
};
// Stores the fields of the company in use; `loadedName` is the name the
// screen showed when it opened, which the company may keep.
CompanyDataSave SaveCompanyData(const CompanyData& fields, const std::string& loadedName);

}  // namespace quarvel
