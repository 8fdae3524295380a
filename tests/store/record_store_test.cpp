#include "store/record_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "store/records.h"
#include "store/typed_record.h"
#include "tests/store/store_fixture.h"
#include "tests/support/faults.h"

namespace quarvel {
namespace {

using testing::EmptySmallRecord;
using testing::SmallRecord;
using RecordStoreTest = testing::StoreTest;
using BothStores = testing::BothStoresTest;

INSTANTIATE_TEST_SUITE_P(, BothStores,
                         ::testing::Values(testing::Backend::kFiles, testing::Backend::kServer),
                         testing::BackendName);

TEST_P(BothStores, ReadsByKeyAndLeavesTheRecordAloneWhenNothingIsFound) {
  const ArchiveHandle handle = CreateSmall("dataz");
  ASSERT_EQ(store_.VmxPut(handle, "001", SmallRecord("Alfa", 3, 1.5), kPutStore), status::kOk);

  Record record = EmptySmallRecord();
  std::string secondary, primary;
  ASSERT_EQ(store_.VmxGet(handle, kPrimaryIndex, kReadByKey, "001", secondary, primary, record),
            status::kOk);
  EXPECT_EQ(record, SmallRecord("Alfa", 3, 1.5));
  EXPECT_EQ(primary, "001");
  EXPECT_EQ(secondary, "Alfa");

  const Record before = record;
  EXPECT_EQ(store_.VmxGet(handle, kPrimaryIndex, kReadByKey, "002", secondary, primary, record),
            status::kNotFound);
  EXPECT_EQ(record, before);
  EXPECT_EQ(primary, "001");
}

TEST_P(BothStores, OperationTwoWalksKeysInAscendingByteOrder) {
  const ArchiveHandle handle = CreateSmall("dataz");
  for (const char* key : {"b", "a", "B", "ab", "\xC3\xA8"}) {  // the last is "è"
    ASSERT_EQ(store_.VmxPut(handle, key, SmallRecord(key), kPutStore), status::kOk);
  }
  const std::vector<std::string> expected = {"B", "a", "ab", "b", "\xC3\xA8"};

  // A freshly opened archive stands before its first record.
  ArchiveHandle reopened = 0;
  ASSERT_EQ(store_.VmxOpen(Archive("dataz"), reopened), status::kOk);
  Record record = EmptySmallRecord();
  std::string secondary, primary;
  ASSERT_EQ(store_.VmxGet(reopened, kPrimaryIndex, kReadNext, "", secondary, primary, record),
            status::kOk);
  EXPECT_EQ(primary, "B");

  EXPECT_EQ(ScanKeys(handle, kPrimaryIndex), expected);
  EXPECT_EQ(store_.VmxGet(handle, kPrimaryIndex, kReadNext, "", secondary, primary, record),
            status::kEndOfIndex);

  // A read by key places the cursor: the next read continues after it.
  ASSERT_EQ(store_.VmxGet(handle, kPrimaryIndex, kReadByKey, "ab", secondary, primary, record),
            status::kOk);
  ASSERT_EQ(store_.VmxGet(handle, kPrimaryIndex, kReadNext, "", secondary, primary, record),
            status::kOk);
  EXPECT_EQ(primary, "b");
}

TEST_P(BothStores, ScanSeesWritesMadeWhileItRuns) {
  const ArchiveHandle scanning = CreateSmall("dataz");
  const ArchiveHandle writing = Open("dataz");
  for (int i = 1; i <= 40; ++i) {
    ASSERT_EQ(store_.VmxPut(writing, std::to_string(100 + i), SmallRecord("n"), kPutStore), 0);
  }
  Record record = EmptySmallRecord();
  std::string secondary, primary;
  ASSERT_EQ(store_.VmxGet(scanning, kPrimaryIndex, kReadNext, "", secondary, primary, record), 0);
  ASSERT_EQ(primary, "101");

  // Through another handle: a record changed ahead, one removed, one added.
  ASSERT_EQ(store_.VmxPut(writing, "102", SmallRecord("changed"), kPutStore), status::kOk);
  ASSERT_EQ(store_.VmxDelete(writing, "103"), status::kOk);
  ASSERT_EQ(store_.VmxPut(writing, "1035", SmallRecord("added"), kPutStore), status::kOk);
  std::vector<std::string> seen;
  while (store_.VmxGet(scanning, kPrimaryIndex, kReadNext, "", secondary, primary, record) == 0) {
    seen.push_back(primary + "=" + std::get<std::string>(record.fields[0]));
  }
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], "102=changed");
  EXPECT_EQ(seen[1], "1035=added");
  EXPECT_EQ(seen[2], "104=n");
  EXPECT_EQ(seen.size(), 39u);
}

TEST_P(BothStores, SecondaryIndexOrdersByNameAndLeavesOutEmptyNames) {
  const ArchiveHandle handle = CreateSmall("dataz");
  ASSERT_EQ(store_.VmxPut(handle, "001", SmallRecord("Zeta"), kPutStore), status::kOk);
  ASSERT_EQ(store_.VmxPut(handle, "002", SmallRecord(""), kPutStore), status::kOk);
  ASSERT_EQ(store_.VmxPut(handle, "003", SmallRecord("Alfa"), kPutStore), status::kOk);
  ASSERT_EQ(store_.VmxPut(handle, "004", SmallRecord("Beta"), kPutStore), status::kOk);

  EXPECT_EQ(ScanKeys(handle, kSecondaryIndex), (std::vector<std::string>{"003", "004", "001"}));

  Record record = EmptySmallRecord();
  std::string secondary, primary;
  ASSERT_EQ(store_.VmxGet(handle, kSecondaryIndex, kReadByKey, "Beta", secondary, primary, record),
            status::kOk);
  EXPECT_EQ(primary, "004");
  EXPECT_EQ(secondary, "Beta");
  ASSERT_EQ(store_.VmxGet(handle, kSecondaryIndex, kReadNext, "", secondary, primary, record),
            status::kOk);
  EXPECT_EQ(secondary, "Zeta");

  // Renaming moves the record in the index; emptying the name takes it out.
  ASSERT_EQ(store_.VmxPut(handle, "001", SmallRecord(""), kPutRewrite), status::kOk);
  EXPECT_EQ(store_.VmxGet(handle, kSecondaryIndex, kReadByKey, "Zeta", secondary, primary, record),
            status::kNotFound);
  EXPECT_EQ(ScanKeys(handle, kSecondaryIndex), (std::vector<std::string>{"003", "004"}));

  ASSERT_EQ(store_.VmxCreate(Archive("param"), 2, "%,#"), status::kOk);
  ArchiveHandle param = 0;
  ASSERT_EQ(store_.VmxOpen(Archive("param"), param), status::kOk);
  EXPECT_EQ(store_.VmxBOF(param, kSecondaryIndex), status::kBadArgument);
}

TEST_P(BothStores, PutModesAndDelete) {
  const ArchiveHandle handle = CreateSmall("dataz");
  ASSERT_EQ(store_.VmxPut(handle, "001", SmallRecord("A", 1), kPutStore), status::kOk);
  ASSERT_EQ(store_.VmxPut(handle, "001", SmallRecord("A", 2), kPutStore), status::kOk);
  ASSERT_EQ(store_.VmxPut(handle, "001", SmallRecord("A", 3), kPutRewrite), status::kOk);
  EXPECT_EQ(store_.VmxPut(handle, "002", SmallRecord("B", 4), kPutRewrite), status::kNotFound);
  EXPECT_EQ(store_.VmxPut(handle, "002", SmallRecord("B", 4), 1), status::kBadArgument);
  EXPECT_EQ(ScanKeys(handle, kPrimaryIndex), std::vector<std::string>{"001"});

  Record record = EmptySmallRecord();
  std::string secondary, primary;
  ASSERT_EQ(store_.VmxGet(handle, kPrimaryIndex, kReadByKey, "001", secondary, primary, record),
            status::kOk);
  EXPECT_EQ(record, SmallRecord("A", 3));

  EXPECT_EQ(store_.VmxDelete(handle, "001"), status::kOk);
  EXPECT_EQ(store_.VmxDelete(handle, "001"), status::kNotFound);
  EXPECT_TRUE(ScanKeys(handle, kPrimaryIndex).empty());
}

TEST_P(BothStores, KeysWiderThanTheArchiveAreRefusedNeverTruncated) {
  const ArchiveHandle handle = CreateSmall("001sim", 40);
  const std::string forty(40, 'x');
  const std::string accentedForty = std::string(39, 'a') + "\xC3\xA0";  // 40 characters
  EXPECT_EQ(store_.VmxPut(handle, forty, SmallRecord("a"), kPutStore), status::kOk);
  EXPECT_EQ(store_.VmxPut(handle, accentedForty, SmallRecord("b"), kPutStore), status::kOk);
  EXPECT_EQ(store_.VmxPut(handle, forty + "1", SmallRecord("c"), kPutStore), status::kBadKey);
  EXPECT_EQ(store_.VmxPut(handle, forty + "2", SmallRecord("d"), kPutStore), status::kBadKey);
  EXPECT_EQ(store_.VmxPut(handle, "", SmallRecord("e"), kPutStore), status::kBadKey);
  EXPECT_EQ(store_.VmxPut(handle, "k", SmallRecord(std::string(41, 'n')), kPutStore),
            status::kBadKey);
  Record record = EmptySmallRecord();
  std::string secondary, primary;
  EXPECT_EQ(
      store_.VmxGet(handle, kPrimaryIndex, kReadByKey, forty + "1", secondary, primary, record),
      status::kBadKey);
  EXPECT_EQ(store_.VmxDelete(handle, forty + "1"), status::kBadKey);
  ASSERT_EQ(store_.VmxGet(handle, kPrimaryIndex, kReadByKey, forty, secondary, primary, record),
            status::kOk);
  EXPECT_EQ(record, SmallRecord("a"));
  EXPECT_EQ(ScanKeys(handle, kPrimaryIndex).size(), 2u);
}

TEST_P(BothStores, RefusesRecordsOfAnotherLayout) {
  const ArchiveHandle handle = CreateSmall("dataz");
  EXPECT_EQ(store_.VmxPut(handle, "001",
                          Record{"x40$,%,%", {std::string("a"), std::int16_t{1}, std::int16_t{2}}},
                          kPutStore),
            status::kWrongLayout);
  EXPECT_EQ(
      store_.VmxPut(handle, "001", Record{testing::kSmallLayout, {std::string("a")}}, kPutStore),
      status::kWrongLayout);
  ASSERT_EQ(store_.VmxPut(handle, "001", SmallRecord("a"), kPutStore), status::kOk);
  Record other{"$", {}};
  std::string secondary, primary;
  EXPECT_EQ(store_.VmxGet(handle, kPrimaryIndex, kReadByKey, "001", secondary, primary, other),
            status::kWrongLayout);
  EXPECT_TRUE(other.fields.empty());
}

TEST_P(BothStores, HandlesOpenCloseCreateAgainAndKill) {
  ArchiveHandle handle = 99;
  EXPECT_EQ(store_.VmxOpen(Archive("missing"), handle), status::kNoSuchArchive);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(store_.VmxBOF(handle, kPrimaryIndex), status::kBadHandle);
  EXPECT_EQ(store_.VmxCreate(Archive("bad"), 4, "A#"), status::kBadLayoutText);
  EXPECT_EQ(store_.VmxOpen(Archive("bad"), handle), status::kNoSuchArchive);

  handle = CreateSmall("bil");
  ASSERT_EQ(store_.VmxPut(handle, "2006", SmallRecord("x"), kPutStore), status::kOk);
  EXPECT_EQ(store_.VmxClose(handle), status::kOk);
  EXPECT_EQ(store_.VmxClose(handle), status::kBadHandle);
  EXPECT_EQ(store_.VmxPut(handle, "2007", SmallRecord("y"), kPutStore), status::kBadHandle);

  // Creating again replaces the archive with an empty one.
  handle = CreateSmall("bil");
  EXPECT_TRUE(ScanKeys(handle, kPrimaryIndex).empty());
  ASSERT_EQ(store_.VmxClose(handle), status::kOk);

  EXPECT_EQ(store_.VmxKill(Archive("bil")), status::kOk);
  EXPECT_EQ(store_.VmxKill(Archive("bil")), status::kNoSuchArchive);
  EXPECT_EQ(store_.VmxOpen(Archive("bil"), handle), status::kNoSuchArchive);
}

TEST_F(RecordStoreTest, KillTakesTheFilesOfAnOlderInstallationWithIt) {
  EXPECT_EQ(store_.VmxCreate(Archive("bad"), 4, "A#"), status::kBadLayoutText);
  EXPECT_FALSE(std::filesystem::exists(Archive("bad") + ".ISD"));
  ASSERT_EQ(store_.VmxClose(CreateSmall("bil")), status::kOk);
  std::ofstream(Archive("bil") + ".ISM") << "left by an older installation";
  EXPECT_EQ(store_.VmxKill(Archive("bil")), status::kOk);
  EXPECT_FALSE(std::filesystem::exists(Archive("bil") + ".ISD"));
  EXPECT_FALSE(std::filesystem::exists(Archive("bil") + ".ISM"));
}

TEST_F(RecordStoreTest, FilesThatAreNotArchivesAreRefused) {
  std::ofstream(Archive("text") + ".ISD") << "Questo non è un archivio,\n";
  std::ofstream(Archive("empty") + ".ISD");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((Archive("otherdb") + ".ISD").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(other, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(other);

  for (const char* stem : {"text", "empty", "otherdb"}) {
    ArchiveHandle handle = 0;
    EXPECT_EQ(store_.VmxOpen(Archive(stem), handle), status::kNotAnArchive) << stem;
    EXPECT_EQ(handle, 0);
  }
}

TEST_F(RecordStoreTest, ADamagedRecordIsReportedWithItsKeysAndAScanGoesOnPastIt) {
  const ArchiveHandle handle = CreateSmall("dataz");
  for (const char* key : {"001", "002", "003"}) {
    ASSERT_EQ(store_.VmxPut(handle, key, SmallRecord(std::string("Azienda ") + key), kPutStore),
              status::kOk);
  }
  testing::DamageStoredRecord(Archive("dataz") + kDataFileSuffix, "002");

  Record record = SmallRecord("left alone");
  std::string secondary, primary;
  EXPECT_EQ(store_.VmxGet(handle, kPrimaryIndex, kReadByKey, "002", secondary, primary, record),
            status::kDamagedRecord);
  EXPECT_EQ(primary, "002");
  EXPECT_EQ(secondary, "Azienda 002");
  EXPECT_EQ(record, SmallRecord("left alone"));

  ASSERT_EQ(store_.VmxBOF(handle, kPrimaryIndex), status::kOk);
  std::vector<std::pair<std::string, Status>> scanned;
  for (Status read; (read = store_.VmxGet(handle, kPrimaryIndex, kReadNext, "", secondary, primary,
                                          record)) != status::kEndOfIndex;) {
    scanned.emplace_back(primary, read);
  }
  EXPECT_EQ(scanned,
            (std::vector<std::pair<std::string, Status>>{
                {"001", status::kOk}, {"002", status::kDamagedRecord}, {"003", status::kOk}}));
}

TEST_P(BothStores, ATransactionKeepsItsPutsUntilCommitAndRollbackUndoesThem) {
  const ArchiveHandle handle = CreateSmall("dataz");
  EXPECT_EQ(store_.VmxCommit(handle), status::kBadArgument);  // none begun
  ASSERT_EQ(store_.VmxBegin(handle), status::kOk);
  EXPECT_EQ(store_.VmxBegin(handle), status::kBadArgument);
  ASSERT_EQ(store_.VmxPut(handle, "001", SmallRecord("Alfa"), kPutStore), status::kOk);
  ASSERT_EQ(store_.VmxRollback(handle), status::kOk);
  EXPECT_TRUE(ScanKeys(handle, kPrimaryIndex).empty());

  ASSERT_EQ(store_.VmxBegin(handle), status::kOk);
  ASSERT_EQ(store_.VmxPut(handle, "001", SmallRecord("Alfa"), kPutStore), status::kOk);
  ASSERT_EQ(store_.VmxPut(handle, "002", SmallRecord("Beta"), kPutStore), status::kOk);
  ASSERT_EQ(store_.VmxCommit(handle), status::kOk);
  EXPECT_EQ(ScanKeys(Open("dataz"), kPrimaryIndex), (std::vector<std::string>{"001", "002"}));

  // Closing the archive in the middle of a transaction undoes it.
  ASSERT_EQ(store_.VmxBegin(handle), status::kOk);
  ASSERT_EQ(store_.VmxDelete(handle, "001"), status::kOk);
  ASSERT_EQ(store_.VmxClose(handle), status::kOk);
  EXPECT_EQ(ScanKeys(Open("dataz"), kPrimaryIndex), (std::vector<std::string>{"001", "002"}));
  EXPECT_EQ(store_.VmxBegin(handle), status::kBadHandle);
}

TEST_F(RecordStoreTest, UnfinishedFilesOfProcessesThatAreGoneAreRemoved) {
  const std::string mine = Archive("001bil") + ".ISD.new" + std::to_string(getpid());
  const std::string gone = Archive("001sim") + ".ISD.new999999999";
  const std::string goneJournal = Archive("dataz") + ".ISD.map999999999-journal";
  const std::string archive = Archive("001ind") + ".ISD";
  for (const std::string& file : {mine, gone, goneJournal, archive}) std::ofstream(file) << "x";
  EXPECT_EQ(RemoveUnfinishedFiles(directory_.Path()), 2);
  EXPECT_TRUE(std::filesystem::exists(mine));
  EXPECT_FALSE(std::filesystem::exists(gone));
  EXPECT_FALSE(std::filesystem::exists(goneJournal));
  EXPECT_TRUE(std::filesystem::exists(archive));
}

// Every archive's typed record survives a trip through the store unchanged.
template <typename T>
void ExpectRoundTrip(RecordStore& store, const std::string& archive, const T& record) {
  ASSERT_EQ(store.VmxCreate(archive, 40, T::kLayout), status::kOk);
  ArchiveHandle handle = 0;
  ASSERT_EQ(store.VmxOpen(archive, handle), status::kOk);
  ASSERT_EQ(store.VmxPut(handle, "1", ToRecord(record), kPutStore), status::kOk);
  ASSERT_EQ(store.VmxClose(handle), status::kOk);
  ASSERT_EQ(store.VmxOpen(archive, handle), status::kOk);
  Record read = EmptyRecordOf<T>();
  std::string secondary, primary;
  ASSERT_EQ(store.VmxGet(handle, kPrimaryIndex, kReadByKey, "1", secondary, primary, read),
            status::kOk);
  T typed;
  ASSERT_TRUE(FromRecord(read, typed));
  EXPECT_EQ(typed, record) << T::kLayout;
  ASSERT_EQ(store.VmxClose(handle), status::kOk);
}

TEST_P(BothStores, EveryRecordLayoutRoundTrips) {
  CompanyRecord company{"Rossi & Bianchi, s.r.l.",
                        "Via Roma 1",
                        "Città",
                        "01234567890",
                        1,
                        1,
                        "\x01\x7F",
                        "06 123",
                        "Meccanica",
                        "",
                        "",
                        "",
                        2006,
                        0};
  ExpectRoundTrip(store_, Archive("dataz"), company);

  ParamRecord params;
  params.BackgroundColour = 0x00F0E0D0;
  params.PrintFont = "Courier New";
  params.PrintFontSize = 9;
  params.LinesPerPage = 65;
  params.BackupReminderDays = 7;
  params.PreviewZoom = "100";
  params.Texts22To31[9] = "ultimo";
  params.Ints32To36[4] = -1;
  params.Doubles37To42[5] = 42.5;
  ExpectRoundTrip(store_, Archive("param"), params);

  BalanceRecord balance;
  balance.Year = 2007;
  balance.Amounts[1] = 1234.5;
  balance.Amounts[150] = -0.0001;
  ExpectRoundTrip(store_, Archive("001bil"), balance);

  SimulationRecord simulation;
  simulation.Columns[5][150] = 99.99;
  simulation.StandardValue[15] = 0.33;
  simulation.Weight[1] = 0.1;
  simulation.Included[15] = 1;
  simulation.AverageMode = 2;
  simulation.ReferenceYear = "2007";
  simulation.YearWeight[6] = 0.2;
  simulation.GradeText[15] = "G - Molto bassa";
  simulation.ClassDescription = "Qualità\rdescrizione";
  ExpectRoundTrip(store_, Archive("001sim"), simulation);

  IndicatorRecord indicators;
  indicators.FormulaText[1] = "Patrimonio Netto / Attività immobilizzate";
  indicators.Weight[15] = 0.07;
  indicators.Included[15] = 1;
  ExpectRoundTrip(store_, Archive("001ind"), indicators);

  NotesParamRecord notesParams;
  notesParams.TabCaption[8] = "Varie";
  notesParams.TabColour[1] = 0xFFFFFF;
  notesParams.TabLabelColour[1] = 2;
  notesParams.Texts2[5] = "fine";
  ExpectRoundTrip(store_, Archive("parnot"), notesParams);

  ExpectRoundTrip(store_, Archive("nn"), NoteRecord{"{\\rtf1 nota}", "", "", "", "", 0});
}

}  // namespace
}  // namespace quarvel
