#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "backup/zip_volumes.h"

// The backup of a data directory: every archive and company log in one ZIP
// file, each under its path without the root, taken from consistent copies
// of the archives so that another process writing meanwhile cannot spoil it.
namespace quarvel {

// What is wrong with the name typed for the backup file, or nullptr. A
// name with a full stop, a double quote, "*", "?", "<", ">", "/" or "|" is
// refused; blank is its own case.
const char* BackupNameProblem(const std::string& name);
inline constexpr const char* kNoBackupName = "Non è stato inserito il nome del file";

struct BackupRequest {
  std::string dataDirectory;  // with its trailing separator
  std::string zipPath;        // the file to write, ".zip" included
  bool multivolume = false;   // over several disks, `volumes` deciding each one's room
  VolumePlan volumes;
  // The share of the work done, 0 to 100, as it goes.
  std::function<void(int percent)> progress;
};

// Writes the backup. An existing file of that name is replaced only by a
// complete backup. Empty when done, else why not, in Italian.
std::string MakeBackup(const BackupRequest& request);

// The room a volume may take on the disk holding `directory`: its free
// space, less a margin for the file system.
std::uint64_t FreeSpaceFor(const std::string& directory);

}  // namespace quarvel
