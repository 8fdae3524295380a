#pragma once

#include <string>

namespace quarvel {

enum class SetupResult {
  kFailed,          // said on the platform
  kPrepared,        // at least one archive or the demo years were made
  kAlreadyPresent,  // everything was there and sound: nothing written
};

// The installation step: gives a data directory the archives the program
// needs to start (the register with the demo company, the environment and
// notes parameters, the notes pages, and `www` naming the demo company). Never replaces a file that
// exists; an existing archive that cannot be opened is said and makes the step fail.
SetupResult RunSetup(const std::string& dataDirectory);

// The line the installation step prints for its result.
std::string SetupResultLine(SetupResult result, const std::string& dataDirectory);

}  // namespace quarvel
