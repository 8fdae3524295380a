#include "app/os_name.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

TEST(OsName, WindowsVersionTable) {
  struct Case {
    OsPlatform platform;
    int major, minor;
    const char* name;
  };
  const Case cases[] = {
      {OsPlatform::kWindows9x, 4, 0, "Windows 95"},
      {OsPlatform::kWindows9x, 4, 10, "Windows 98"},
      {OsPlatform::kWindows9x, 4, 90, ""},
      {OsPlatform::kWindowsNt, 3, 51, "Windows NT 3.51"},
      {OsPlatform::kWindowsNt, 4, 0, "Windows NT 4.0"},
      {OsPlatform::kWindowsNt, 5, 1, "Windows 2000"},
      {OsPlatform::kWindowsNt, 6, 1, "Vista"},
      {OsPlatform::kWindowsNt, 10, 0, ""},
      {OsPlatform::kOther, 6, 0, "Failed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OsNameFor(c.platform, c.major, c.minor), c.name) << c.major << "." << c.minor;
  }
#ifndef _WIN32
  EXPECT_EQ(GetOsName(), "Failed");
#endif
}

}  // namespace
}  // namespace quarvel
