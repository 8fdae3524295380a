#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/record_store.h"
#include "tests/support/temp_directory.h"

namespace quarvel::testing {

// A small archive to exercise the store with: a name with a secondary index,
// a number and an amount.
inline constexpr const char* kSmallLayout = "x40$,%,#";

inline Record SmallRecord(const std::string& name, std::int16_t number = 0, double amount = 0) {
  return Record{kSmallLayout, {name, number, amount}};
}

inline Record EmptySmallRecord() { return Record{kSmallLayout, {}}; }

// A temporary directory and a store of its own for each test.
class StoreTest : public ::testing::Test {
 protected:
  std::string Archive(const std::string& stem) const { return directory_.Prefix() + stem; }

  // Creates and opens an archive with the small layout.
  ArchiveHandle CreateSmall(const std::string& stem, int keyLength = 5) {
    EXPECT_EQ(store_.VmxCreate(Archive(stem), keyLength, kSmallLayout), status::kOk);
    return Open(stem);
  }

  ArchiveHandle Open(const std::string& stem) {
    ArchiveHandle handle = 0;
    EXPECT_EQ(store_.VmxOpen(Archive(stem), handle), status::kOk);
    return handle;
  }

  // Reads the whole index with operation 2 from the start; the keys in order.
  std::vector<std::string> ScanKeys(ArchiveHandle handle, int index) {
    std::vector<std::string> keys;
    EXPECT_EQ(store_.VmxBOF(handle, index), status::kOk);
    Record record = EmptySmallRecord();
    std::string secondary, primary;
    while (store_.VmxGet(handle, index, kReadNext, "", secondary, primary, record) == status::kOk) {
      keys.push_back(primary);
    }
    return keys;
  }

  TempDirectory directory_;
  RecordStore store_;
};

}  // namespace quarvel::testing
