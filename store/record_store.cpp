#include "store/record_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "store/sqlite_file.h"

namespace quarvel {

// One open archive: its connection, what it keeps about itself, the cursor of
// operation-2 reads and the statements it has prepared so far.
class RecordStore::Archive {
 public:
  sqlite::Database db;
  sqlite::ArchiveMeta meta;

  // The record last read; operation 2 continues after it in the index asked.
  bool beforeFirst = true;
  std::string cursorKey;
  std::string cursorSecondary;

  enum Query {
    kByKey,
    kBySecondary,
    kFirst,
    kNext,
    kFirstBySecondary,
    kNextBySecondary,
    kStore,
    kRewrite,
    kDelete,
    kQueryCount
  };

  sqlite::Statement& Prepared(Query query) {
    static constexpr const char* kSql[kQueryCount] = {
        "SELECT key, secondary, data FROM records WHERE key = ?1",
        "SELECT key, secondary, data FROM records WHERE length(secondary) > 0 AND secondary = ?1"
        " ORDER BY secondary, key LIMIT 1",
        "SELECT key, secondary, data FROM records ORDER BY key LIMIT 1",
        "SELECT key, secondary, data FROM records WHERE key > ?1 ORDER BY key LIMIT 1",
        "SELECT key, secondary, data FROM records WHERE length(secondary) > 0"
        " ORDER BY secondary, key LIMIT 1",
        "SELECT key, secondary, data FROM records WHERE length(secondary) > 0"
        " AND (secondary, key) > (?2, ?1) ORDER BY secondary, key LIMIT 1",
        "INSERT OR REPLACE INTO records(key, secondary, data) VALUES(?1, ?2, ?3)",
        "UPDATE records SET secondary = ?2, data = ?3 WHERE key = ?1",
        "DELETE FROM records WHERE key = ?1",
    };
    if (!statements_[query].Ok()) statements_[query] = sqlite::Statement(db.get(), kSql[query]);
    return statements_[query];
  }

  bool KeyFits(const std::string& key) const {
    return !key.empty() && Utf8Length(key) <= static_cast<std::size_t>(meta.keyLength);
  }

 private:
  sqlite::Statement statements_[kQueryCount];
};

namespace {

// Runs a statement that returns nothing; the status of its one step.
Status RunOnce(sqlite::Statement& statement, sqlite3* db) {
  if (!statement.Ok()) return sqlite::StatusFor(statement.ResultCode(), db);
  const int stepped = statement.Step();
  statement.Reset();
  return stepped == SQLITE_DONE ? status::kOk : sqlite::StatusFor(stepped, db);
}

Status FileStatus(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? status::kOk : sqlite::StatusForErrno(errno);
}

}  // namespace

RecordStore::RecordStore() = default;
RecordStore::~RecordStore() = default;

RecordStore::Archive* RecordStore::Find(ArchiveHandle handle) {
  const auto found = open_.find(handle);
  return found == open_.end() ? nullptr : found->second.get();
}

Status RecordStore::VmxCreate(const std::string& archiveName, int keyLength,
                              const std::string& layout) {
  auto parsed = Layout::Parse(layout);
  if (!parsed) return status::kBadLayoutText;
  if (keyLength < 1) return status::kBadKey;
  // Build the new archive beside the final name and move it into place, so
  // that a failure never leaves a half-made archive under that name.
  const std::string dataFile = archiveName + kDataFileSuffix;
  const std::string building = dataFile + ".new" + std::to_string(::getpid());
  std::remove(building.c_str());
  const Status written = sqlite::WriteArchiveFile(building, {std::move(*parsed), keyLength}, {});
  if (written != status::kOk) return written;
  const Status replaced = sqlite::ReplaceFile(building, dataFile);
  if (replaced != status::kOk) std::remove(building.c_str());
  return replaced;
}

Status RecordStore::VmxOpen(const std::string& archiveName, ArchiveHandle& handle) {
  handle = 0;
  const std::string dataFile = archiveName + kDataFileSuffix;
  if (const Status exists = FileStatus(dataFile); exists != status::kOk) return exists;
  auto archive = std::make_unique<Archive>();
  Status result = sqlite::Open(dataFile, false, archive->db);
  if (result == status::kOk) result = sqlite::ReadMeta(archive->db.get(), archive->meta);
  if (result != status::kOk) return result;
  handle = nextHandle_++;
  open_.emplace(handle, std::move(archive));
  return status::kOk;
}

Status RecordStore::VmxClose(ArchiveHandle handle) {
  auto found = open_.find(handle);
  if (found == open_.end()) return status::kBadHandle;
  open_.erase(found);
  return status::kOk;
}

Status RecordStore::VmxGet(ArchiveHandle handle, int index, int operation, const std::string& key,
                           std::string& secondaryKey, std::string& primaryKey, Record& record) {
  Archive* archive = Find(handle);
  if (!archive) return status::kBadHandle;
  const Layout& layout = archive->meta.layout;
  const bool secondary = index == kSecondaryIndex;
  if ((index != kPrimaryIndex && !secondary) || (secondary && layout.secondaryKeyWidth == 0) ||
      (operation != kReadByKey && operation != kReadNext)) {
    return status::kBadArgument;
  }
  if (record.layout != layout.text) return status::kWrongLayout;

  Archive::Query query;
  if (operation == kReadByKey) {
    const std::size_t width =
        secondary ? static_cast<std::size_t>(layout.secondaryKeyWidth) : archive->meta.keyLength;
    if (key.empty() || Utf8Length(key) > width) return status::kBadKey;
    query = secondary ? Archive::kBySecondary : Archive::kByKey;
  } else if (archive->beforeFirst) {
    query = secondary ? Archive::kFirstBySecondary : Archive::kFirst;
  } else {
    query = secondary ? Archive::kNextBySecondary : Archive::kNext;
  }

  sqlite::Statement& statement = archive->Prepared(query);
  if (!statement.Ok()) return sqlite::StatusFor(statement.ResultCode(), archive->db.get());
  if (operation == kReadByKey) {
    statement.BindBytes(1, key);
  } else if (!archive->beforeFirst) {
    statement.BindBytes(1, archive->cursorKey);
    if (secondary) statement.BindBytes(2, archive->cursorSecondary);
  }

  const int stepped = statement.Step();
  if (stepped != SQLITE_ROW) {
    statement.Reset();
    if (stepped != SQLITE_DONE) return sqlite::StatusFor(stepped, archive->db.get());
    return operation == kReadByKey ? status::kNotFound : status::kEndOfIndex;
  }
  const std::string foundKey(statement.ColumnBytes(0));
  const std::string foundSecondary(statement.ColumnBytes(1));
  std::optional<Record> decoded = DecodeRecord(layout, statement.ColumnBytes(2));
  statement.Reset();

  // The cursor moves onto the record even when it is damaged, so that a scan
  // can go on past it.
  archive->beforeFirst = false;
  archive->cursorKey = foundKey;
  archive->cursorSecondary = foundSecondary;
  if (!decoded) return status::kDamagedRecord;
  primaryKey = foundKey;
  secondaryKey = foundSecondary;
  record = std::move(*decoded);
  return status::kOk;
}

Status RecordStore::VmxBOF(ArchiveHandle handle, int index) {
  Archive* archive = Find(handle);
  if (!archive) return status::kBadHandle;
  if (index != kPrimaryIndex &&
      (index != kSecondaryIndex || archive->meta.layout.secondaryKeyWidth == 0)) {
    return status::kBadArgument;
  }
  archive->beforeFirst = true;
  archive->cursorKey.clear();
  archive->cursorSecondary.clear();
  return status::kOk;
}

Status RecordStore::VmxPut(ArchiveHandle handle, const std::string& key, const Record& record,
                           int mode) {
  Archive* archive = Find(handle);
  if (!archive) return status::kBadHandle;
  if (mode != kPutStore && mode != kPutRewrite) return status::kBadArgument;
  if (!archive->KeyFits(key)) return status::kBadKey;
  const Layout& layout = archive->meta.layout;
  if (!FitsLayout(layout, record)) return status::kWrongLayout;
  std::string secondary;
  if (layout.secondaryKeyWidth > 0) {
    secondary = std::get<std::string>(record.fields.front());
    if (Utf8Length(secondary) > static_cast<std::size_t>(layout.secondaryKeyWidth)) {
      return status::kBadKey;
    }
  }

  sqlite::Statement& statement =
      archive->Prepared(mode == kPutStore ? Archive::kStore : Archive::kRewrite);
  if (!statement.Ok()) return sqlite::StatusFor(statement.ResultCode(), archive->db.get());
  statement.BindBytes(1, key);
  statement.BindBytes(2, secondary);
  statement.BindBytes(3, EncodeRecord(record));
  const Status result = RunOnce(statement, archive->db.get());
  if (result == status::kOk && mode == kPutRewrite && sqlite3_changes(archive->db.get()) == 0) {
    return status::kNotFound;
  }
  return result;
}

Status RecordStore::VmxDelete(ArchiveHandle handle, const std::string& key) {
  Archive* archive = Find(handle);
  if (!archive) return status::kBadHandle;
  if (!archive->KeyFits(key)) return status::kBadKey;
  sqlite::Statement& statement = archive->Prepared(Archive::kDelete);
  if (!statement.Ok()) return sqlite::StatusFor(statement.ResultCode(), archive->db.get());
  statement.BindBytes(1, key);
  const Status result = RunOnce(statement, archive->db.get());
  if (result == status::kOk && sqlite3_changes(archive->db.get()) == 0) return status::kNotFound;
  return result;
}

Status RecordStore::VmxKill(const std::string& archiveName) {
  const std::string dataFile = archiveName + kDataFileSuffix;
  Status result = std::remove(dataFile.c_str()) == 0 ? status::kOk : sqlite::StatusForErrno(errno);
  // Files an older record manager kept beside the data file go with it.
  for (const std::string& companion :
       {sqlite::JournalOf(dataFile), archiveName + ".ISM", archiveName + ".ISF"}) {
    if (std::remove(companion.c_str()) != 0 && errno != ENOENT && result == status::kOk) {
      result = sqlite::StatusForErrno(errno);
    }
  }
  return result;
}

RecordStore& TheRecordStore() {
  static RecordStore store;
  return store;
}

}  // namespace quarvel
