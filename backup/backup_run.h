#pragma once

#include <string>

#include "backup/backup.h"
#include "backup/restore.h"

// Backup and restore as the window and the command line run them: the
// company register closed meanwhile and opened again, the company's log,
// and the date of the last backup.
namespace quarvel {

// After a successful backup the date file holds today and the log says so.
// Empty when done, else why not.
std::string RunBackup(const BackupRequest& request);

// The log says what was restored, whatever the outcome.
RestoreOutcome RunRestore(const RestoreRequest& request);

}  // namespace quarvel
