#include "store/archive_backend.h"

#include <algorithm>

namespace quarvel {

bool RecordStore::Archive::KeyFits(const std::string& key) const {
  return !key.empty() && Utf8Length(key) <= static_cast<std::size_t>(meta.keyLength);
}

Status RecordStore::Archive::ReadByKey(bool secondary, const std::string& key,
                                       sqlite::StoredRow& row) {
  Forget();
  std::deque<sqlite::StoredRow> found;
  const Status result = FetchByKey(secondary, key, found);
  if (result != status::kOk) return result;
  if (found.empty()) return status::kNotFound;
  row = std::move(found.front());
  MoveTo(row);
  return status::kOk;
}

Status RecordStore::Archive::ReadNext(bool secondary, sqlite::StoredRow& row) {
  if (ahead_.empty() || aheadSecondary_ != secondary) {
    ahead_.clear();
    aheadSecondary_ = secondary;
    const Status result =
        FetchAfter(secondary, beforeFirst_, cursorKey_, cursorSecondary_, batchSize_, ahead_);
    batchSize_ = std::min(batchSize_ * 2, kLargestBatch);
    if (result != status::kOk) return result;
    if (ahead_.empty()) return status::kEndOfIndex;
  }
  row = std::move(ahead_.front());
  ahead_.pop_front();
  MoveTo(row);
  return status::kOk;
}

void RecordStore::Archive::RewindToStart() {
  Forget();
  beforeFirst_ = true;
  cursorKey_.clear();
  cursorSecondary_.clear();
}

void RecordStore::Archive::Forget() {
  ahead_.clear();
  batchSize_ = kFirstBatch;
}

void RecordStore::Archive::MoveTo(const sqlite::StoredRow& row) {
  beforeFirst_ = false;
  cursorKey_ = row.key;
  cursorSecondary_ = row.secondary;
}

}  // namespace quarvel
