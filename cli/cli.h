#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quarvel::cli {

// Runs one command of quarvel-cli (the arguments without the program name)
// and returns its exit status. What a person reads goes to `out` in
// Italian; the program's messages go to `err`.
int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace quarvel::cli
