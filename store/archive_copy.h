#pragma once

#include <string>

#include "store/record_store.h"

namespace quarvel {

// A copy of an archive's data file taken while other processes may be
// writing it: SQLite's online backup under a read lock, so the copy holds
// every committed transaction and never half of one. `to` is created (or
// replaced) and on the disk when this returns.
Status CopyArchiveFile(const std::string& from, const std::string& to);

// The bytes of an archive's data file as they stand between two commits:
// read under SQLite's shared lock, which no writer can commit through (a
// transaction interrupted by a crash is rolled back first).
Status ReadArchiveBytes(const std::string& dataFile, std::string& bytes);

}  // namespace quarvel
