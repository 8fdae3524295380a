#include "store/sqlite_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <utility>

namespace quarvel::sqlite {
namespace {

constexpr const char* kMagic = "Quarvel archive 1";
// About 20 s of waiting: tries of 0.5 to 3 ms.
constexpr int kMostLockTries = 11'000;

// Waits for another process's lock in short, uneven steps: SQLite's own
// timeout sleeps up to 100 ms between tries, so a process that takes the
// lock again and again (a batch creating companies) can starve another for
// the whole timeout. Here the waiting one tries every few milliseconds.
int WaitForLock(void*, int tries) {
  if (tries >= kMostLockTries) return 0;
  thread_local std::minstd_rand jitter(std::random_device{}());
  std::this_thread::sleep_for(std::chrono::microseconds(500 + jitter() % 2500));
  return 1;
}

// Rollback journal with a synced directory on every commit: a put that has
// returned survives a killed process and a power cut alike.
constexpr const char* kConnectionSettings =
    "PRAGMA journal_mode=DELETE;"
    "PRAGMA synchronous=EXTRA;";

constexpr const char* kSchema =
    "CREATE TABLE quarvel_archive(magic TEXT NOT NULL, layout TEXT NOT NULL,"
    " key_length INTEGER NOT NULL);"
    "CREATE TABLE records(key BLOB PRIMARY KEY, secondary BLOB NOT NULL,"
    " data BLOB NOT NULL) WITHOUT ROWID;"
    "CREATE INDEX records_by_secondary ON records(secondary, key)"
    " WHERE length(secondary) > 0;";

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

Status SyncDirectory(const std::string& path) {
  const int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return StatusForErrno(errno);
  const int result = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  return result == 0 ? status::kOk : StatusForErrno(error);
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) {
  prepareResult_ =
      sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
  if (prepareResult_ != SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

Statement::Statement(Statement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), prepareResult_(other.prepareResult_) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
    prepareResult_ = other.prepareResult_;
  }
  return *this;
}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::BindBytes(int position, std::string_view bytes) {
  // A zero-length blob still binds as a blob (never NULL) with a non-null pointer.
  sqlite3_bind_blob(statement_, position, bytes.empty() ? "" : bytes.data(),
                    static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void Statement::BindText(int position, std::string_view text) {
  sqlite3_bind_text(statement_, position, text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
}

void Statement::BindInt(int position, int value) { sqlite3_bind_int(statement_, position, value); }

int Statement::Step() { return sqlite3_step(statement_); }

void Statement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::string_view Statement::ColumnBytes(int column) const {
  const void* bytes = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return bytes ? std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
               : std::string_view();
}

int Statement::ColumnInt(int column) const { return sqlite3_column_int(statement_, column); }

namespace {

int& RecordedSystemError() {
  static thread_local int recorded = 0;
  return recorded;
}

// Records why the system refuses writing `file` or creating files beside it.
void RecordWriteRefusal(const char* file) {
  if (!file || !*file) return;
  const std::string path = file;
  if (::access(path.c_str(), W_OK) != 0 || ::access(DirectoryOf(path).c_str(), W_OK) != 0) {
    RecordedSystemError() = errno;
  }
}

}  // namespace

int LastSystemError() { return RecordedSystemError(); }
void ForgetSystemError() { RecordedSystemError() = 0; }

Status StatusForErrno(int error) {
  if (error != 0) RecordedSystemError() = error;
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return status::kNoSuchArchive;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return status::kDiskFull;
    case ENOMEM:
      return status::kOutOfMemory;
    case EMFILE:
    case ENFILE:
      return status::kTooManyOpenFiles;
    case EIO:
      return status::kDiskError;
    default:
      return status::kSystemError;
  }
}

Status StatusFor(int resultCode, sqlite3* db) {
  const int systemError = db ? sqlite3_system_errno(db) : 0;
  if (systemError != 0 && resultCode != SQLITE_OK && resultCode != SQLITE_ROW &&
      resultCode != SQLITE_DONE) {
    RecordedSystemError() = systemError;
  }
  switch (resultCode & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return status::kOk;
    case SQLITE_FULL:
      return status::kDiskFull;
    case SQLITE_NOMEM:
      return status::kOutOfMemory;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return status::kLocked;
    case SQLITE_READONLY:
      // SQLite opened the file read-only because the system refused writing;
      // it gives no errno for that, so ask the system why.
      if (systemError == 0 && db) RecordWriteRefusal(sqlite3_db_filename(db, "main"));
      return status::kSystemError;
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return status::kSystemError;
    case SQLITE_CANTOPEN:
      return systemError == ENOENT ? status::kNoSuchArchive
             : systemError == 0    ? status::kSystemError
                                   : StatusForErrno(systemError);
    case SQLITE_IOERR:
      if (resultCode == SQLITE_IOERR_NOMEM) return status::kOutOfMemory;
      if (systemError == ENOSPC || systemError == EMFILE || systemError == ENFILE) {
        return StatusForErrno(systemError);
      }
      return status::kDiskError;
    case SQLITE_NOTADB:
      return status::kNotAnArchive;
    default:  // SQLITE_CORRUPT, and any other failure of a sound-looking file
      return status::kDiskError;
  }
}

Status Open(const std::string& path, bool create, Database& db, const char* firstSettings) {
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  const int opened = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  db.reset(raw);
  if (opened != SQLITE_OK) return StatusFor(opened, db.get());
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_handler(raw, WaitForLock, nullptr);
  const Status first = Execute(raw, firstSettings);
  return first == status::kOk ? Execute(raw, kConnectionSettings) : first;
}

Status Execute(sqlite3* db, const char* sql) {
  const int result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return result == SQLITE_OK ? status::kOk : StatusFor(result, db);
}

Status ReadMeta(sqlite3* db, ArchiveMeta& meta) {
  Statement query(db, "SELECT magic, layout, key_length FROM quarvel_archive");
  if (!query.Ok()) {
    // A file SQLite reads but that lacks our table is some other database.
    const int code = query.ResultCode() & 0xFF;
    return code == SQLITE_ERROR ? status::kNotAnArchive : StatusFor(query.ResultCode(), db);
  }
  const int stepped = query.Step();
  if (stepped != SQLITE_ROW) {
    return stepped == SQLITE_DONE ? status::kNotAnArchive : StatusFor(stepped, db);
  }
  if (query.ColumnBytes(0) != kMagic) return status::kNotAnArchive;
  auto layout = Layout::Parse(query.ColumnBytes(1));
  const int keyLength = query.ColumnInt(2);
  if (!layout || keyLength < 1) return status::kStructureDamaged;
  meta.layout = std::move(*layout);
  meta.keyLength = keyLength;
  return status::kOk;
}

Status WriteArchiveFile(const std::string& path, const ArchiveMeta& meta,
                        const std::vector<StoredRow>& rows) {
  Database db;
  Status result = Open(path, true, db);
  if (result == status::kOk) result = Execute(db.get(), "BEGIN IMMEDIATE;");
  if (result == status::kOk) result = Execute(db.get(), kSchema);
  if (result == status::kOk) {
    Statement insert(db.get(), "INSERT INTO quarvel_archive VALUES(?, ?, ?)");
    insert.BindText(1, kMagic);
    insert.BindText(2, meta.layout.text);
    insert.BindInt(3, meta.keyLength);
    if (const int stepped = insert.Step(); stepped != SQLITE_DONE) {
      result = StatusFor(stepped, db.get());
    }
  }
  if (result == status::kOk) {
    Statement insert(db.get(), "INSERT INTO records(key, secondary, data) VALUES(?, ?, ?)");
    for (const StoredRow& row : rows) {
      insert.BindBytes(1, row.key);
      insert.BindBytes(2, row.secondary);
      insert.BindBytes(3, row.data);
      if (const int stepped = insert.Step(); stepped != SQLITE_DONE) {
        result = StatusFor(stepped, db.get());
        break;
      }
      insert.Reset();
    }
  }
  if (result == status::kOk) result = Execute(db.get(), "COMMIT;");
  db.reset();
  if (result != status::kOk) {
    std::remove(path.c_str());
    std::remove(JournalOf(path).c_str());
  }
  return result;
}

Status ReplaceFile(const std::string& from, const std::string& to) {
  std::remove(JournalOf(to).c_str());
  if (std::rename(from.c_str(), to.c_str()) != 0) return StatusForErrno(errno);
  return SyncDirectory(to);
}

std::string JournalOf(const std::string& path) { return path + "-journal"; }

}  // namespace quarvel::sqlite
