#pragma once

#include <string>

namespace quarvel {

enum class OsPlatform { kWindows9x, kWindowsNt, kOther };

// The name the program gives an operating-system version. Only "Vista"
// changes behaviour anywhere.
std::string OsNameFor(OsPlatform platform, int major, int minor);

// The name of the system the program runs on: the Windows table on Windows,
// "Failed" on any other system.
std::string GetOsName();

}  // namespace quarvel
