// Checking, rebuilding and salvaging an archive's data file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "store/record_store.h"
#include "store/server_archive.h"
#include "store/sqlite_file.h"

namespace quarvel {
namespace {

using sqlite::ArchiveMeta;
using sqlite::Database;
using sqlite::StoredRow;

// What one pass over the records found: the rows that read back whole, the
// keys of the rows that did not, and whether the pass reached the end of the
// file (else `lastKeyRead` is the last key it reached).
struct Scan {
  std::vector<StoredRow> rows;
  std::vector<std::string> damagedKeys;
  bool complete = false;
  std::string lastKeyRead;

  int Damaged() const { return static_cast<int>(damagedKeys.size()); }
};

void ReadRows(sqlite::Statement& statement, const Layout& layout, Scan& scan) {
  if (!statement.Ok()) return;
  int stepped;
  while ((stepped = statement.Step()) == SQLITE_ROW) {
    StoredRow row{std::string(statement.ColumnBytes(0)), std::string(statement.ColumnBytes(1)),
                  std::string(statement.ColumnBytes(2))};
    scan.lastKeyRead = row.key;
    if (DecodeRecord(layout, row.data)) {
      scan.rows.push_back(std::move(row));
    } else {
      scan.damagedKeys.push_back(std::move(row.key));
    }
  }
  scan.complete = stepped == SQLITE_DONE;
}

Scan ScanInKeyOrder(sqlite3* db, const Layout& layout, bool descending) {
  Scan scan;
  sqlite::Statement statement(db, descending ? "SELECT key, secondary, data FROM records"
                                               " ORDER BY key DESC"
                                             : "SELECT key, secondary, data FROM records"
                                               " ORDER BY key");
  ReadRows(statement, layout, scan);
  return scan;
}

// Reaches rows through the secondary index, one lookup per key, so that rows
// beyond a damaged stretch of the key order can still be found.
Scan ScanThroughSecondaryIndex(sqlite3* db, const Layout& layout) {
  Scan scan;
  std::vector<std::string> keys;
  sqlite::Statement listing(db,
                            "SELECT key FROM records INDEXED BY records_by_secondary"
                            " WHERE length(secondary) > 0 ORDER BY secondary, key");
  if (!listing.Ok()) return scan;
  while (listing.Step() == SQLITE_ROW) keys.emplace_back(listing.ColumnBytes(0));
  sqlite::Statement lookup(db, "SELECT key, secondary, data FROM records WHERE key = ?1");
  for (const std::string& key : keys) {
    if (!lookup.Ok()) break;
    lookup.BindBytes(1, key);
    Scan one;
    ReadRows(lookup, layout, one);
    lookup.Reset();
    for (StoredRow& row : one.rows) scan.rows.push_back(std::move(row));
  }
  return scan;
}

bool IntegrityOk(sqlite3* db) {
  sqlite::Statement check(db, "PRAGMA integrity_check");
  return check.Ok() && check.Step() == SQLITE_ROW && check.ColumnBytes(0) == "ok";
}

std::string StopTextFor(const Scan& scan) {
  const std::size_t seen = scan.rows.size() + scan.damagedKeys.size();
  if (scan.complete) {
    return std::to_string(scan.Damaged()) + " record danneggiati su " + std::to_string(seen) + ",";
  }
  if (scan.lastKeyRead.empty()) return "Lettura interrotta all'inizio del file,";
  return "Lettura interrotta dopo " + std::to_string(seen) + " record (ultima chiave \"" +
         scan.lastKeyRead + "\"),";
}

std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

// What a salvage from the forward and backward scans lost: the damaged
// records it skipped, and the stretch of keys neither scan reached. The two
// scans cover every key when either completes or when the backward one came
// down as far as the forward one went up.
std::string LossText(const Scan& forward, const Scan& backward,
                     const std::map<std::string, StoredRow>& salvaged) {
  std::set<std::string> lost;
  for (const Scan* scan : {&forward, &backward}) {
    for (const std::string& key : scan->damagedKeys) {
      if (!salvaged.contains(key)) lost.insert(key);
    }
  }
  std::string text;
  if (!lost.empty()) text = std::to_string(lost.size()) + " record danneggiati non recuperati";
  const bool covered = forward.complete || backward.complete ||
                       (!forward.lastKeyRead.empty() && !backward.lastKeyRead.empty() &&
                        backward.lastKeyRead <= forward.lastKeyRead);
  if (!covered) {
    const std::string& from = forward.lastKeyRead;
    const std::string& to = backward.lastKeyRead;
    std::string gap = "record illeggibili non recuperati";
    if (!from.empty() && !to.empty()) {
      gap += " tra la chiave " + Quoted(from) + " e la chiave " + Quoted(to);
    } else if (!from.empty()) {
      gap += " dopo la chiave " + Quoted(from);
    } else if (!to.empty()) {
      gap += " prima della chiave " + Quoted(to);
    }
    text += (text.empty() ? "" : "; ") + gap;
  }
  if (text.empty()) return text;
  return text + "; recuperati " + std::to_string(salvaged.size()) + " record,";
}

bool HasDatabaseHeader(const std::string& dataFileName) {
  static constexpr char kHeader[] = "SQLite format 3";
  char start[sizeof kHeader] = {};
  std::FILE* file = std::fopen(dataFileName.c_str(), "rb");
  if (!file) return false;
  const std::size_t read = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  return read == sizeof start && std::memcmp(start, kHeader, sizeof kHeader) == 0;
}

bool SchemaReadable(sqlite3* db) {
  if (!db) return false;
  sqlite::Statement schema(db, "SELECT count(*) FROM sqlite_schema");
  return schema.Ok() && schema.Step() == SQLITE_ROW;
}

// Opens a data file for repair and reads what the archive says of itself.
// A readable file without the archive's own table is not ours to repair; a
// file whose schema cannot even be read is damaged beyond its records.
Status OpenForRepair(const std::string& dataFileName, Database& db, ArchiveMeta& meta) {
  struct stat info {};
  if (::stat(dataFileName.c_str(), &info) != 0) return sqlite::StatusForErrno(errno);
  // Lets SQLite read a file shorter than its header says (a truncated file)
  // instead of refusing it whole, and check every cell it reads.
  Status result = sqlite::Open(dataFileName, false, db,
                               "PRAGMA writable_schema=ON; PRAGMA cell_size_check=ON;");
  if (result == status::kOk) result = sqlite::ReadMeta(db.get(), meta);
  if (result == status::kDiskError) return status::kStructureDamaged;
  if (result == status::kNotAnArchive && HasDatabaseHeader(dataFileName) &&
      !SchemaReadable(db.get())) {
    // A database file whose own table of contents is damaged.
    return status::kStructureDamaged;
  }
  return result;
}

// Writes `rows` into a new file and moves it over the data file.
Status RewriteFrom(const std::string& dataFileName, const ArchiveMeta& meta,
                   const std::vector<StoredRow>& rows) {
  const std::string building = dataFileName + ".map" + std::to_string(::getpid());
  std::remove(building.c_str());
  Status result = sqlite::WriteArchiveFile(building, meta, rows);
  if (result == status::kOk) result = sqlite::ReplaceFile(building, dataFileName);
  if (result != status::kOk) std::remove(building.c_str());
  return result;
}

// Keeps the damaged file under a name of its own, as a second link, so that
// the data file never stops existing while it is replaced.
Status KeepDamagedCopy(const std::string& dataFileName) {
  std::string keptName = dataFileName + ".danneggiato";
  for (int number = 2; ::link(dataFileName.c_str(), keptName.c_str()) != 0; ++number) {
    if (errno != EEXIST) return sqlite::StatusForErrno(errno);
    keptName = dataFileName + ".danneggiato" + std::to_string(number);
  }
  return status::kOk;
}

}  // namespace

Status RecordStore::VmxCheck(const std::string& archiveName) {
  if (IsServerLocation(archiveName)) {
    std::int32_t read = 0;
    std::int32_t damaged = 0;
    return CheckServerArchive(archiveName, read, damaged);
  }
  Database db;
  ArchiveMeta meta;
  const Status opened = OpenForRepair(archiveName + kDataFileSuffix, db, meta);
  if (opened != status::kOk) return opened;
  const Scan scan = ScanInKeyOrder(db.get(), meta.layout, false);
  if (!scan.complete || scan.Damaged() > 0) return status::kReadingStopped;
  return IntegrityOk(db.get()) ? status::kOk : status::kStructureDamaged;
}

Status RecordStore::VTRebuild(const std::string& dataFileName, std::string& stopText,
                              std::int32_t& recordsRead, std::int32_t& recordsUnread) {
  recordsRead = 0;
  recordsUnread = 0;
  if (IsServerLocation(dataFileName)) {
    const std::string archiveName =
        dataFileName.substr(0, dataFileName.size() - std::strlen(kDataFileSuffix));
    const Status checked = CheckServerArchive(archiveName, recordsRead, recordsUnread);
    stopText = checked == status::kReadingStopped
                   ? std::to_string(recordsUnread) + " record danneggiati,"
                   : std::string(kWholeFileRead);
    return checked;
  }
  Database db;
  ArchiveMeta meta;
  const Status opened = OpenForRepair(dataFileName, db, meta);
  if (opened == status::kStructureDamaged) {
    stopText = "Struttura dell'archivio illeggibile,";
    return opened;
  }
  if (opened != status::kOk) {
    // Nothing could be read at all: the status alone tells why.
    stopText = kWholeFileRead;
    return opened;
  }

  const bool sound = IntegrityOk(db.get());
  const Scan scan = ScanInKeyOrder(db.get(), meta.layout, false);
  recordsRead = static_cast<std::int32_t>(scan.rows.size());
  recordsUnread = scan.Damaged();
  if (!scan.complete || scan.Damaged() > 0) {
    stopText = StopTextFor(scan);
    return status::kReadingStopped;
  }

  Status result;
  if (sound) {
    result = sqlite::Execute(db.get(), "REINDEX;");
  } else {
    // Every record reads back whole, so the damage lies in the indexes or the
    // free space: a fresh file holding the same records repairs it.
    db.reset();
    result = RewriteFrom(dataFileName, meta, scan.rows);
  }
  stopText = kWholeFileRead;
  return result;
}

Status RecordStore::VTMakeMap(const std::string& dataFileName, std::int32_t& recordsKept,
                              std::string& lossText) {
  recordsKept = 0;
  lossText.clear();
  if (IsServerLocation(dataFileName)) {
    // The server's tables cannot be torn as a file can: what does not
    // decode is said, and left for a person to look at.
    std::int32_t damaged = 0;
    const std::string archiveName =
        dataFileName.substr(0, dataFileName.size() - std::strlen(kDataFileSuffix));
    const Status checked = CheckServerArchive(archiveName, recordsKept, damaged);
    if (checked == status::kReadingStopped) {
      recordsKept -= damaged;
      lossText = std::to_string(damaged) + " record danneggiati non recuperati,";
    }
    return checked;
  }
  Database db;
  ArchiveMeta meta;
  if (const Status opened = OpenForRepair(dataFileName, db, meta); opened != status::kOk) {
    return opened;
  }

  const Scan forward = ScanInKeyOrder(db.get(), meta.layout, false);
  if (forward.complete && forward.Damaged() == 0 && IntegrityOk(db.get())) {
    recordsKept = static_cast<std::int32_t>(forward.rows.size());
    return status::kOk;
  }

  std::map<std::string, StoredRow> salvaged;
  const auto collect = [&salvaged](const Scan& scan) {
    for (const StoredRow& row : scan.rows) salvaged.emplace(row.key, row);
  };
  const Scan backward = ScanInKeyOrder(db.get(), meta.layout, true);
  collect(forward);
  collect(backward);
  if (meta.layout.secondaryKeyWidth > 0) collect(ScanThroughSecondaryIndex(db.get(), meta.layout));
  db.reset();
  const std::string loss = LossText(forward, backward, salvaged);

  std::vector<StoredRow> rows;
  rows.reserve(salvaged.size());
  for (auto& [key, row] : salvaged) rows.push_back(std::move(row));

  if (const Status kept = KeepDamagedCopy(dataFileName); kept != status::kOk) return kept;
  const Status result = RewriteFrom(dataFileName, meta, rows);
  if (result != status::kOk) return result;
  recordsKept = static_cast<std::int32_t>(rows.size());
  lossText = loss;
  return loss.empty() ? status::kOk : status::kReadingStopped;
}

}  // namespace quarvel
