#pragma once

#include <deque>
#include <string>

#include "store/record_store.h"
#include "store/sqlite_file.h"

namespace quarvel {

// One open archive, whichever store keeps it: what it keeps about itself,
// where its operation-2 reads stand, and the store's own reads and writes.
//
// Operation-2 reads fetch the following records in batches and serve them
// one by one, which makes a full scan nearly as cheap as one query. Nothing
// stays open between calls, so no lock is held across them; a write through
// this store drops every batch, and another process's write shows from the
// next batch on.
class RecordStore::Archive {
 public:
  virtual ~Archive() = default;

  sqlite::ArchiveMeta meta;

  bool KeyFits(const std::string& key) const;
  Status ReadByKey(bool secondary, const std::string& key, sqlite::StoredRow& row);
  Status ReadNext(bool secondary, sqlite::StoredRow& row);
  void RewindToStart();
  // Drops the records read ahead: they may no longer be what is stored.
  void Forget();

  // kPutStore inserts or replaces; kPutRewrite replaces, kNotFound when no
  // record has the key. Remove gives kNotFound the same way.
  virtual Status Write(const std::string& key, const std::string& secondary,
                       const std::string& data, int mode) = 0;
  virtual Status Remove(const std::string& key) = 0;
  // kBadArgument for a transaction begun twice, or ended when none is open.
  virtual Status Begin() = 0;
  virtual Status Commit() = 0;
  virtual Status Rollback() = 0;

 protected:
  // The record with `key`, or the first whose secondary key is `key`.
  virtual Status FetchByKey(bool secondary, const std::string& key,
                            std::deque<sqlite::StoredRow>& rows) = 0;
  // Up to `limit` records in the index's order: from the start, or after
  // the one at (`key`, `secondaryKey`). The secondary index leaves out
  // records with an empty secondary key.
  virtual Status FetchAfter(bool secondary, bool fromStart, const std::string& key,
                            const std::string& secondaryKey, int limit,
                            std::deque<sqlite::StoredRow>& rows) = 0;

 private:
  static constexpr int kFirstBatch = 16;
  static constexpr int kLargestBatch = 256;

  void MoveTo(const sqlite::StoredRow& row);

  bool beforeFirst_ = true;
  std::string cursorKey_;
  std::string cursorSecondary_;
  std::deque<sqlite::StoredRow> ahead_;
  bool aheadSecondary_ = false;
  int batchSize_ = kFirstBatch;
};

}  // namespace quarvel
