#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/record.h"
#include "store/record_store.h"

// SQLite plumbing shared by the record store's operations and its repair:
// connections with the store's durability settings, statements, the archive
// schema, and the translation of SQLite failures into store statuses.
namespace quarvel::sqlite {

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

class Statement {
 public:
  Statement() = default;
  // Prepares `sql`; Ok() tells whether it worked (ResultCode() says why not).
  Statement(sqlite3* db, std::string_view sql);
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  ~Statement();

  bool Ok() const { return statement_ != nullptr; }
  int ResultCode() const { return prepareResult_; }

  void BindBytes(int position, std::string_view bytes);
  void BindText(int position, std::string_view text);
  void BindInt(int position, int value);
  // Steps once: SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  void Reset();

  std::string_view ColumnBytes(int column) const;
  int ColumnInt(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  int prepareResult_ = SQLITE_OK;
};

// The store status for a failed SQLite call on `db` (which may be null).
Status StatusFor(int resultCode, sqlite3* db);
// The store status for a failed file-system call with this errno value.
Status StatusForErrno(int error);

// The operating system's error behind the last failure mapped by the two
// functions above since ForgetSystemError(); 0 when none was given.
int LastSystemError();
void ForgetSystemError();

// Opens an existing data file, or creates one when `create` is true, runs
// `firstSettings` and then sets the store's durability and sharing settings.
Status Open(const std::string& path, bool create, Database& db, const char* firstSettings = "");
// Runs SQL without results.
Status Execute(sqlite3* db, const char* sql);

// What every archive keeps about itself besides its records.
struct ArchiveMeta {
  Layout layout;
  int keyLength = 0;
};
// Reads the archive's own table; kNotAnArchive when the file holds none.
Status ReadMeta(sqlite3* db, ArchiveMeta& meta);

struct StoredRow {
  std::string key;
  std::string secondary;
  std::string data;
};

// Writes a complete archive file at `path` (which must not exist) holding
// `rows`, in one durable transaction.
Status WriteArchiveFile(const std::string& path, const ArchiveMeta& meta,
                        const std::vector<StoredRow>& rows);

// Moves the finished file `from` over `to`, dropping any rollback journal of
// the file it replaces (it belongs to the old contents, not to these), and
// makes the rename itself durable.
Status ReplaceFile(const std::string& from, const std::string& to);

// The rollback journal SQLite keeps beside a data file during a write.
std::string JournalOf(const std::string& path);

}  // namespace quarvel::sqlite
