#pragma once

#include <string>

#include "store/record_store.h"

namespace quarvel {

// A copy of an archive's data file taken while other processes may be
// writing it: SQLite's online backup under a read lock, so the copy holds
// every committed transaction and never half of one. `to` is created (or
// replaced) and synced to the disk.
Status CopyArchiveFile(const std::string& from, const std::string& to);

}  // namespace quarvel
