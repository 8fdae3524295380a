#pragma once

#include <string>

#include "store/records.h"
#include "tests/support/temp_directory.h"

namespace quarvel::testing {

// A fresh data directory in State(), with a clean state around each test.
class TestData {
 public:
  TestData();
  ~TestData();

  std::string Prefix() const { return directory_.Prefix(); }

  // Puts a freshly initialised register (999 slots, the demo company in
  // "001") into the data directory and opens it as the program does.
  void InstallRegister();
  // What the installation step leaves (the register copied in, quicker than
  // writing its 999 slots again), with the register open as the program has it.
  void InstallDataDirectory();
  // The register record of slot `code` as stored now.
  CompanyRecord Slot(const std::string& code) const;
  // Fills slot `code` with a company of that name; the register must be open.
  void AddCompany(const std::string& code, const std::string& name,
                  const std::string& password = "");

 private:
  TempDirectory directory_;
};

}  // namespace quarvel::testing
