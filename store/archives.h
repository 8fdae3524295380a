#pragma once

#include <string>

#include "common/app_state.h"
#include "store/record_store.h"
#include "store/typed_record.h"

namespace quarvel {

// The stems archive names are formed from (one spelling each).
namespace archive_stem {
inline constexpr const char* kCompanies = "dataz";
inline constexpr const char* kParams = "param";
inline constexpr const char* kNotesParams = "parnot";
inline constexpr const char* kNotes = "nn";
inline constexpr const char* kBalances = "bil";
inline constexpr const char* kSimulations = "sim";
inline constexpr const char* kIndicators = "ind";
}  // namespace archive_stem

// Primary-key lengths the archives are created with.
namespace key_length {
constexpr int kCompanies = 5;
constexpr int kParams = 2;
constexpr int kNotesParams = 2;
constexpr int kNotes = 4;
constexpr int kBalances = 4;
constexpr int kSimulations = 40;
constexpr int kIndicators = 1;
}  // namespace key_length

// Names are formed by plain concatenation onto the data directory.
std::string GlobalArchiveName(const std::string& stem);
std::string CompanyArchiveName(const std::string& companyCode, const std::string& stem);
// The company in use's archive of that stem.
std::string CompanyArchiveName(const std::string& stem);
std::string DataFileName(const std::string& archiveName);
std::string ErrorLogName();

// Each opens or closes one archive, keeps the handle in State().Handles,
// leaves the status in State().LastStatus and reports a failure.
void OpenBalances();
void CloseBalances();
void OpenIndicators();
void CloseIndicators();
void OpenSimulations();
void CloseSimulations();
// Start-up reads the parameters with positions of its own.
void OpenParams(int position = 1310);
void CloseParams(int position = 1313);
void OpenNotesParams();
void CloseNotesParams();

// Typed reads and writes through TheRecordStore(); the status is also left in
// State().LastStatus. A read that finds nothing leaves `record` as it was; a
// damaged record (kDamagedRecord) leaves it too but gives its keys.
template <typename T>
Status GetRecord(ArchiveHandle handle, int index, int operation, const std::string& key, T& record,
                 std::string* primaryKey = nullptr, std::string* secondaryKey = nullptr) {
  Record read = EmptyRecordOf<T>();
  std::string primary;
  std::string secondary;
  Status result = TheRecordStore().VmxGet(handle, index, operation, key, secondary, primary, read);
  if (result == status::kOk && !FromRecord(read, record)) result = status::kWrongLayout;
  // A damaged record still says which it is.
  if (result == status::kOk || result == status::kDamagedRecord) {
    if (primaryKey) *primaryKey = primary;
    if (secondaryKey) *secondaryKey = secondary;
  }
  State().LastStatus = result;
  return result;
}

template <typename T>
Status PutRecord(ArchiveHandle handle, const std::string& key, const T& record, int mode) {
  const Status result = TheRecordStore().VmxPut(handle, key, ToRecord(record), mode);
  State().LastStatus = result;
  return result;
}

}  // namespace quarvel
