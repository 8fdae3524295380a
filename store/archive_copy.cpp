#include "store/archive_copy.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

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

Status ReadArchiveBytes(const std::string& dataFile, std::string& bytes) {
  sqlite::Database db;
  Status opened = sqlite::Open(dataFile, false, db);
  if (opened != status::kOk) return opened;
  // A read transaction that has read the schema holds the shared lock.
  if (const Status locked = sqlite::Execute(db.get(), "BEGIN; SELECT count(*) FROM sqlite_master;");
      locked != status::kOk) {
    return locked;
  }
  std::ifstream file(dataFile, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  const bool read = file.good() || file.eof();
  sqlite::Execute(db.get(), "COMMIT;");
  return read ? status::kOk : sqlite::StatusForErrno(errno);
}

}  // namespace quarvel
