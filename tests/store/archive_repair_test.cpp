#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "store/record_store.h"
#include "tests/store/store_fixture.h"
#include "tests/support/faults.h"

namespace quarvel {
namespace {

using testing::EmptySmallRecord;
using testing::SmallRecord;

class ArchiveRepair : public testing::StoreTest {
 protected:
  static constexpr int kRecords = 400;

  // A register-like archive large enough to span many pages.
  void SetUp() override {
    const ArchiveHandle handle = CreateSmall("dataz", 8);
    ASSERT_EQ(store_.VmxBegin(handle), status::kOk);
    for (int i = 0; i < kRecords; ++i) {
      ASSERT_EQ(store_.VmxPut(handle, Key(i), SmallRecord(Name(i), 1, i), kPutStore), status::kOk);
    }
    ASSERT_EQ(store_.VmxCommit(handle), status::kOk);
    ASSERT_EQ(store_.VmxClose(handle), status::kOk);
  }

  static std::string Key(int i) { return std::to_string(10000 + i); }
  static std::string Name(int i) { return "Azienda numero " + std::to_string(kRecords - i); }
  std::string DataFile() const { return Archive("dataz") + kDataFileSuffix; }

  // The pages of one table or index, found through SQLite's page statistics.
  std::vector<int> PagesOf(const char* name, const char* pageType) const {
    sqlite3* db = nullptr;
    sqlite3_open_v2(DataFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = ?2", -1,
                       &query, nullptr);
    sqlite3_bind_text(query, 1, name, -1, SQLITE_STATIC);
    sqlite3_bind_text(query, 2, pageType, -1, SQLITE_STATIC);
    std::vector<int> pages;
    while (sqlite3_step(query) == SQLITE_ROW) pages.push_back(sqlite3_column_int(query, 0));
    sqlite3_finalize(query);
    sqlite3_close(db);
    return pages;
  }

  // Overwrites the body of one page (page numbers start at 1) with garbage.
  void Scribble(int page) const {
    std::fstream file(DataFile(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(page - 1) * 4096 + 8);
    const std::string garbage(3000, '\xA5');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }

  // Every key the archive still holds, read in key order.
  std::vector<std::string> KeysAfterRepair() { return ScanKeys(Open("dataz"), kPrimaryIndex); }

  std::string stopText_;
  std::int32_t read_ = 0;
  std::int32_t unread_ = 0;
  std::int32_t kept_ = 0;
  std::string lossText_;
};

TEST_F(ArchiveRepair, SoundArchiveRebuildsToEndOfFileAndMapLeavesItAlone) {
  EXPECT_EQ(store_.VTMakeMap(DataFile(), kept_, lossText_), status::kOk);
  EXPECT_EQ(kept_, kRecords);
  EXPECT_EQ(store_.VTRebuild(DataFile(), stopText_, read_, unread_), status::kOk);
  EXPECT_EQ(stopText_, "-EOF-,");
  EXPECT_EQ(read_, kRecords);
  EXPECT_FALSE(std::filesystem::exists(DataFile() + ".danneggiato"));
  EXPECT_EQ(KeysAfterRepair().size(), static_cast<std::size_t>(kRecords));
}

TEST_F(ArchiveRepair, DamagedRecordsAreSalvagedByMapAndSecondRebuild) {
  const std::vector<int> leaves = PagesOf("records", "leaf");
  ASSERT_GE(leaves.size(), 4u);
  Scribble(leaves[leaves.size() / 2]);

  EXPECT_EQ(store_.VTRebuild(DataFile(), stopText_, read_, unread_), status::kReadingStopped);
  EXPECT_NE(stopText_, "-EOF-,");
  EXPECT_NE(stopText_.find("Lettura interrotta dopo"), std::string::npos) << stopText_;
  EXPECT_LT(read_, kRecords);

  // The salvage says that records were lost, and how many were kept.
  ASSERT_EQ(store_.VTMakeMap(DataFile(), kept_, lossText_), status::kReadingStopped);
  EXPECT_NE(lossText_.find("non recuperati"), std::string::npos) << lossText_;
  EXPECT_NE(lossText_.find("recuperati " + std::to_string(kept_) + " record,"), std::string::npos)
      << lossText_;
  EXPECT_EQ(store_.VTRebuild(DataFile(), stopText_, read_, unread_), status::kOk);
  EXPECT_EQ(stopText_, "-EOF-,");

  // Only the records of the scribbled page are lost: the ones before and
  // after it are read from both ends.
  const std::vector<std::string> keys = KeysAfterRepair();
  EXPECT_EQ(static_cast<int>(keys.size()), kept_);
  EXPECT_GT(kept_, kRecords - kRecords / static_cast<int>(leaves.size()) * 2);
  EXPECT_LT(kept_, kRecords);
  EXPECT_EQ(keys.front(), Key(0));
  EXPECT_EQ(keys.back(), Key(kRecords - 1));
  EXPECT_TRUE(std::filesystem::exists(DataFile() + ".danneggiato"));

  Record record = EmptySmallRecord();
  std::string secondary, primary;
  ASSERT_EQ(
      store_.VmxGet(Open("dataz"), kPrimaryIndex, kReadByKey, Key(0), secondary, primary, record),
      status::kOk);
  EXPECT_EQ(record, SmallRecord(Name(0), 1, 0));
}

TEST_F(ArchiveRepair, TruncatedFileIsSalvagedUpToWhereItEnds) {
  std::filesystem::resize_file(DataFile(), std::filesystem::file_size(DataFile()) / 2);
  const Status first = store_.VTRebuild(DataFile(), stopText_, read_, unread_);
  EXPECT_TRUE(first == status::kReadingStopped || first == status::kStructureDamaged) << first;
  EXPECT_NE(stopText_, "-EOF-,");

  ASSERT_EQ(store_.VTMakeMap(DataFile(), kept_, lossText_), status::kReadingStopped);
  EXPECT_GT(kept_, 0);
  EXPECT_LT(kept_, kRecords);
  EXPECT_NE(lossText_.find("record illeggibili non recuperati dopo la chiave"), std::string::npos)
      << lossText_;
  EXPECT_EQ(store_.VTRebuild(DataFile(), stopText_, read_, unread_), status::kOk);
  EXPECT_EQ(stopText_, "-EOF-,");
  EXPECT_EQ(static_cast<int>(KeysAfterRepair().size()), kept_);
}

TEST_F(ArchiveRepair, RecordsFailingTheirCheckAreCountedAsLost) {
  testing::DamageStoredRecord(DataFile(), Key(7));
  testing::DamageStoredRecord(DataFile(), Key(300));
  EXPECT_EQ(store_.VTRebuild(DataFile(), stopText_, read_, unread_), status::kReadingStopped);
  EXPECT_EQ(stopText_, "2 record danneggiati su 400,");
  ASSERT_EQ(store_.VTMakeMap(DataFile(), kept_, lossText_), status::kReadingStopped);
  EXPECT_EQ(lossText_, "2 record danneggiati non recuperati; recuperati 398 record,");
  EXPECT_EQ(KeysAfterRepair().size(), 398u);
}

TEST_F(ArchiveRepair, DamageConfinedToAnIndexIsRepairedWithEveryRecordKept) {
  const std::vector<int> indexPages = PagesOf("records_by_secondary", "leaf");
  ASSERT_FALSE(indexPages.empty());
  Scribble(indexPages.front());

  EXPECT_EQ(store_.VTRebuild(DataFile(), stopText_, read_, unread_), status::kOk);
  EXPECT_EQ(stopText_, "-EOF-,");
  EXPECT_EQ(read_, kRecords);
  EXPECT_EQ(ScanKeys(Open("dataz"), kSecondaryIndex).size(), static_cast<std::size_t>(kRecords));
  EXPECT_EQ(KeysAfterRepair().size(), static_cast<std::size_t>(kRecords));
}

TEST_F(ArchiveRepair, MissingFilesAndForeignFilesAreRefusedWithAStatus) {
  EXPECT_EQ(store_.VTRebuild(Archive("missing") + kDataFileSuffix, stopText_, read_, unread_),
            status::kNoSuchArchive);
  EXPECT_EQ(stopText_, "-EOF-,");
  EXPECT_EQ(store_.VTMakeMap(Archive("missing") + kDataFileSuffix, kept_, lossText_),
            status::kNoSuchArchive);

  const std::string foreign = Archive("nn") + kDataFileSuffix;
  std::ofstream(foreign) << std::string(10000, 'z');
  EXPECT_EQ(store_.VTRebuild(foreign, stopText_, read_, unread_), status::kNotAnArchive);
  EXPECT_EQ(store_.VTMakeMap(foreign, kept_, lossText_), status::kNotAnArchive);
  EXPECT_EQ(std::filesystem::file_size(foreign), 10000u);
}

}  // namespace
}  // namespace quarvel
