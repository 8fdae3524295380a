#pragma once

#include <string>

#include "backup/backup.h"
#include "backup/restore.h"

// A server location is backed up and restored through a working directory
// of its archives as files: the ZIP is the same as a directory's, so a
// backup taken on one store restores on the other.
namespace quarvel {

// request.dataDirectory is the server location's prefix.
std::string MakeServerBackup(const BackupRequest& request);
// The backup's archives are checked and extracted into the working
// directory first (as for a directory), and only then copied to the server;
// the register in use is kept on the server as "tmpdataz" beforehand.
RestoreOutcome RestoreServerBackup(const RestoreRequest& request);

}  // namespace quarvel
