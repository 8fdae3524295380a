#include "app/os_name.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace quarvel {

std::string OsNameFor(OsPlatform platform, int major, int minor) {
  switch (platform) {
    case OsPlatform::kWindows9x:
      return minor == 0 ? "Windows 95" : minor == 10 ? "Windows 98" : "";
    case OsPlatform::kWindowsNt:
      switch (major) {
        case 3:
          return "Windows NT 3.51";
        case 4:
          return "Windows NT 4.0";
        case 5:
          return "Windows 2000";
        case 6:
          return "Vista";
        default:
          return "";
      }
    case OsPlatform::kOther:
      break;
  }
  return "Failed";
}

std::string GetOsName() {
#ifdef _WIN32
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
#pragma warning(suppress : 4996)
  if (!GetVersionExA(&version)) return "Failed";
  const OsPlatform platform = version.dwPlatformId == VER_PLATFORM_WIN32_NT ? OsPlatform::kWindowsNt
                              : version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS
                                  ? OsPlatform::kWindows9x
                                  : OsPlatform::kOther;
  return OsNameFor(platform, static_cast<int>(version.dwMajorVersion),
                   static_cast<int>(version.dwMinorVersion));
#else
  return OsNameFor(OsPlatform::kOther, 0, 0);
#endif
}

}  // namespace quarvel
