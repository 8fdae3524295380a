#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/record.h"

namespace quarvel {

using Status = std::uint16_t;
using ArchiveHandle = int;  // 0 never names an open archive

// Every status the record store returns.
// clang-format off
//
// | status | meaning                                                            | returned by |
// |--------|--------------------------------------------------------------------|-------------|
// |   0    | success                                                            | all |
// |   1    | records damaged: reading stopped early, or some did not read back  | VTRebuild, VTMakeMap, VmxCheck |
// |   2    | no record with that key                                            | VmxGet (op 1), VmxPut (mode 2), VmxDelete |
// |   3    | the archive does not exist                                         | VmxOpen, VmxKill, VTRebuild, VTMakeMap, VmxCheck |
// |   4    | the archive's structure is damaged beyond its records              | VTRebuild, VTMakeMap, VmxCheck |
// |   5    | end of index: no further record                                    | VmxGet (op 2) |
// |   6    | the handle names no open archive                                   | VmxClose, VmxGet, VmxBOF, VmxPut, VmxDelete, VmxBegin, VmxCommit, VmxRollback |
// |   7    | index, operation or put mode not supported, or index 1 on an       | VmxGet, VmxBOF, VmxPut, VmxBegin, VmxCommit, VmxRollback |
// |        | archive without one; a transaction begun twice or never begun      | |
// |   8    | key or secondary key empty or wider than the archive allows        | VmxCreate, VmxGet, VmxPut, VmxDelete |
// |   9    | the record does not follow the archive's layout                    | VmxGet, VmxPut |
// |  10    | the layout text cannot be read                                     | VmxCreate |
// |  11    | disk full                                                          | any that writes |
// |  12    | out of memory                                                      | all |
// |  13    | operating-system error: permission denied, read-only file system   | all |
// |  14    | disk error: input/output failure or damaged file                   | all |
// |  15    | the archive stayed locked by another process                       | all that touch a file |
// |  16    | the file is not an archive of this program                         | VmxOpen, VTRebuild, VTMakeMap, VmxCheck |
// |  17    | the stored record is damaged and cannot be read                    | VmxGet |
// |  18    | too many open files                                                | VmxCreate, VmxOpen, VTRebuild, VTMakeMap |
// |  19    | the server does not answer, or the connection to it was lost       | all, on a server location |
// |  20    | the server refused the login (user or password)                    | all, on a server location |
// |  21    | the database named in the location does not exist on the server    | all, on a server location |
//
// clang-format on
namespace status {
constexpr Status kOk = 0;
constexpr Status kReadingStopped = 1;
constexpr Status kNotFound = 2;
constexpr Status kNoSuchArchive = 3;
constexpr Status kStructureDamaged = 4;
constexpr Status kEndOfIndex = 5;
constexpr Status kBadHandle = 6;
constexpr Status kBadArgument = 7;
constexpr Status kBadKey = 8;
constexpr Status kWrongLayout = 9;
constexpr Status kBadLayoutText = 10;
constexpr Status kDiskFull = 11;
constexpr Status kOutOfMemory = 12;
constexpr Status kSystemError = 13;
constexpr Status kDiskError = 14;
constexpr Status kLocked = 15;
constexpr Status kNotAnArchive = 16;
constexpr Status kDamagedRecord = 17;
constexpr Status kTooManyOpenFiles = 18;
constexpr Status kServerUnreachable = 19;
constexpr Status kServerLoginRefused = 20;
constexpr Status kServerDatabaseMissing = 21;
}  // namespace status

// Index numbers, read operations and put modes of the operations below.
constexpr int kPrimaryIndex = 0;
constexpr int kSecondaryIndex = 1;
constexpr int kReadByKey = 1;
constexpr int kReadNext = 2;
constexpr int kPutStore = 0;    // insert, or replace the record with that key
constexpr int kPutRewrite = 2;  // replace the existing record with that key

// The text VTRebuild returns when it has read the whole data file.
inline constexpr const char* kWholeFileRead = "-EOF-,";

// The suffix of an archive's data file: archive name + ".ISD".
inline constexpr const char* kDataFileSuffix = ".ISD";

// An archive whole, as a store keeps it, for copying it between data
// locations: its layout, key length and encoded records in key order.
struct StoredRecord {
  std::string key;
  std::string secondary;
  std::string data;
  friend bool operator==(const StoredRecord&, const StoredRecord&) = default;
};
struct ArchiveContents {
  std::string layout;
  int keyLength = 0;
  std::vector<StoredRecord> records;
};

// Indexed record archives, one SQLite database per archive in its data file.
// Every successful put or delete has reached the disk before it returns, and
// several processes may work on one archive at once.
class RecordStore {
 public:
  RecordStore();
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  // Creates an empty archive, replacing one that exists under that name.
  Status VmxCreate(const std::string& archiveName, int keyLength, const std::string& layout);
  Status VmxOpen(const std::string& archiveName, ArchiveHandle& handle);
  Status VmxClose(ArchiveHandle handle);
  // A record that fails its check gives kDamagedRecord with both its keys
  // and `record` unchanged; an operation-2 scan goes on past it.
  Status VmxGet(ArchiveHandle handle, int index, int operation, const std::string& key,
                std::string& secondaryKey, std::string& primaryKey, Record& record);
  Status VmxBOF(ArchiveHandle handle, int index);
  Status VmxPut(ArchiveHandle handle, const std::string& key, const Record& record, int mode);
  Status VmxDelete(ArchiveHandle handle, const std::string& key);
  // A transaction on one archive: from VmxBegin to VmxCommit no other
  // process writes the archive, so that a read-then-write (a slot search and
  // the slot's write) is one step, and many puts cost one durable commit.
  // Puts inside it reach the disk at VmxCommit; VmxRollback, a failed commit
  // or closing the archive undoes them.
  Status VmxBegin(ArchiveHandle handle);
  Status VmxCommit(ArchiveHandle handle);
  Status VmxRollback(ArchiveHandle handle);
  // The whole archive, records as stored (a damaged one too: a copy keeps it).
  Status VmxReadAll(const std::string& archiveName, ArchiveContents& contents);
  // Creates the archive holding exactly `contents`, replacing one of that
  // name in one step: the name holds the old archive or the whole new one.
  Status VmxWriteAll(const std::string& archiveName, const ArchiveContents& contents);
  // Removes the archive's files (".ISD" and any ".ISM", ".ISF" beside it).
  Status VmxKill(const std::string& archiveName);

  // Reads the whole archive without changing it: kOk when every record
  // reads back and the file is sound, kReadingStopped when records are
  // damaged or out of reach, kStructureDamaged when only its indexes are.
  Status VmxCheck(const std::string& archiveName);

  // Salvages every readable record of a damaged data file into a sound one;
  // the damaged file is kept beside it with the suffix ".danneggiato" (and a
  // number when that name is taken). A sound file is left untouched. When
  // records could not be salvaged the status is kReadingStopped and
  // `lossText` says which ("3 record danneggiati non recuperati,"); the data
  // file is sound all the same.
  Status VTMakeMap(const std::string& dataFileName, std::int32_t& recordsKept,
                   std::string& lossText);
  // Checks the data file and rebuilds its indexes. `stopText` becomes
  // kWholeFileRead when every record was read, else says where reading stopped.
  Status VTRebuild(const std::string& dataFileName, std::string& stopText,
                   std::int32_t& recordsRead, std::int32_t& recordsUnread);

  class Archive;

 private:
  Archive* Find(ArchiveHandle handle);
  // Any write may change what another handle has read ahead.
  void ForgetReadAhead();

  std::map<ArchiveHandle, std::unique_ptr<Archive>> open_;
  ArchiveHandle nextHandle_ = 1;
};

// Whether an archive exists under the name: its data file, or its entry in
// the catalogue of a server location (false when the server cannot say).
bool ArchiveExists(const std::string& archiveName);
// Moves an archive to another name of the same location, replacing any
// archive there, in one step: the name holds the old archive or the new.
Status RenameArchive(const std::string& from, const std::string& to);

// The store the program works with.
RecordStore& TheRecordStore();

// The operating system's error number (errno) behind the status of the last
// failed create, open, put, delete, begin, commit or kill; 0 when the store
// gave the status on its own or the last such operation succeeded.
int LastSystemError();

// Removes what an interrupted VmxCreate or VTMakeMap left in the directory
// (a data file's ".new" or ".map" build, numbered by its process, and its
// journal) when that process no longer runs. Returns how many went.
int RemoveUnfinishedFiles(const std::string& directory);

}  // namespace quarvel
