// Writes an initialised company register into the directory given, once
// before the tests that copy it (writing its 999 slots takes a while).
#include <filesystem>

#include "common/app_state.h"
#include "store/company_register.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::filesystem::create_directories(argv[1]);
  quarvel::State().DataDirectory = argv[1];
  quarvel::InitialiseRegister();
  return quarvel::State().LastStatus == 0 ? 0 : 1;
}
