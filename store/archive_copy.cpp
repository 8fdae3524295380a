#include "store/archive_copy.h"

#include <cstdio>

#include "store/sqlite_file.h"

namespace quarvel {

Status CopyArchiveFile(const std::string& from, const std::string& to) {
  sqlite::Database source;
  Status opened = sqlite::Open(from, false, source);
  if (opened != status::kOk) return opened;
  std::remove(to.c_str());
  std::remove(sqlite::JournalOf(to).c_str());
  sqlite::Database copy;
  opened = sqlite::Open(to, true, copy);
  if (opened != status::kOk) return opened;
  sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
  if (!backup) return sqlite::StatusFor(sqlite3_errcode(copy.get()), copy.get());
  // All pages in one step: the read lock is held from the first page to the
  // last, so no commit of another process falls in between. A writer holding
  // the file is waited for by the store's busy handler.
  const int stepped = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE) return sqlite::StatusFor(stepped, copy.get());
  if (finished != SQLITE_OK) return sqlite::StatusFor(finished, copy.get());
  return status::kOk;
}

}  // namespace quarvel
