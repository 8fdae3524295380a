#pragma once

#include <string>

namespace quarvel::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& Path() const { return path_; }
  // The path with a trailing separator, as the data directory is used.
  std::string Prefix() const { return path_ + "/"; }

 private:
  std::string path_;
};

}  // namespace quarvel::testing
