#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "common/number_format.h"

int main(int argc, char** argv) {
  quarvel::SetNumberSeparators(quarvel::SystemNumberSeparators());
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return quarvel::cli::RunCli(arguments, std::cout, std::cerr);
}
