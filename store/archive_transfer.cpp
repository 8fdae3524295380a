#include "store/archive_transfer.h"

#include <algorithm>
#include <filesystem>

#include "store/archives.h"
#include "store/error_report.h"
#include "store/server_archive.h"

namespace quarvel {
namespace {

// A store status on a location, in the words the archive messages use.
std::string Reason(Status status, const std::string& locationPrefix) {
  const std::string reason = StatusReason(status, IsServerLocation(locationPrefix));
  return "errore " + std::to_string(status) + (reason.empty() ? "" : ": " + reason);
}

}  // namespace

Status ListArchives(const std::string& locationPrefix, std::vector<std::string>& names) {
  names.clear();
  if (IsServerLocation(locationPrefix))
    return ListServerArchives(DataLocationName(locationPrefix), names);
  std::error_code error;
  for (std::filesystem::directory_iterator entry(locationPrefix, error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string file = entry->path().filename().string();
    if (file.size() > 4 && file.ends_with(kDataFileSuffix) && entry->is_regular_file())
      names.push_back(file.substr(0, file.size() - 4));
  }
  if (error && error != std::errc::no_such_file_or_directory) return status::kSystemError;
  std::sort(names.begin(), names.end());
  return status::kOk;
}

TransferOutcome CopyDataLocation(const std::string& fromPrefix, const std::string& toPrefix,
                                 bool replace,
                                 const std::function<void(const std::string&)>& progress) {
  TransferOutcome outcome;
  std::vector<std::string> names;
  if (const Status listed = ListArchives(fromPrefix, names); listed != status::kOk) {
    outcome.reason =
        DataLocationName(fromPrefix) + " non si può leggere (" + Reason(listed, fromPrefix) + ")";
    return outcome;
  }
  if (names.empty()) {
    outcome.reason = "in " + DataLocationName(fromPrefix) + " non ci sono archivi del programma";
    return outcome;
  }
  if (!IsServerLocation(toPrefix)) {
    std::error_code ignored;
    std::filesystem::create_directories(toPrefix, ignored);
  }
  std::vector<std::string> present;
  if (const Status listed = ListArchives(toPrefix, present); listed != status::kOk) {
    outcome.reason =
        DataLocationName(toPrefix) + " non si può usare (" + Reason(listed, toPrefix) + ")";
    return outcome;
  }
  if (!present.empty() && !replace) {
    outcome.reason = DataLocationName(toPrefix) + " contiene già " +
                     std::to_string(present.size()) +
                     " archivi: indicare --replace per sostituirli";
    return outcome;
  }

  RecordStore& store = TheRecordStore();
  for (const std::string& name : names) {
    if (progress) progress(name);
    ArchiveContents original;
    if (const Status read = store.VmxReadAll(fromPrefix + name, original); read != status::kOk) {
      outcome.reason =
          "l'archivio " + name + " non si può leggere (" + Reason(read, fromPrefix) + ")";
      return outcome;
    }
    if (const Status written = store.VmxWriteAll(toPrefix + name, original);
        written != status::kOk) {
      outcome.reason =
          "l'archivio " + name + " non si può scrivere (" + Reason(written, toPrefix) + ")";
      return outcome;
    }
    // Read back from where it went: what the copy holds, not what was sent.
    ArchiveContents copy;
    const Status reread = store.VmxReadAll(toPrefix + name, copy);
    if (reread != status::kOk || copy.layout != original.layout ||
        copy.keyLength != original.keyLength || copy.records != original.records) {
      outcome.reason = "la copia dell'archivio " + name + " non corrisponde all'originale (" +
                       std::to_string(copy.records.size()) + " record su " +
                       std::to_string(original.records.size()) + ")";
      return outcome;
    }
    ++outcome.archives;
    outcome.records += original.records.size();
  }
  outcome.done = true;
  return outcome;
}

}  // namespace quarvel
