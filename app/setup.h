#pragma once

#include <string>

namespace quarvel {

// The installation step: gives a data directory the archives the program
// needs to start (the register with the demo company, the environment and
// notes parameters, the notes pages). Never replaces a file that exists.
// Returns false, after saying why on the platform, when one could not be made.
bool RunSetup(const std::string& dataDirectory);

}  // namespace quarvel
