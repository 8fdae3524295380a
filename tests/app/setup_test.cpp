#include "app/setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "balance/balance_entry.h"
#include "common/app_state.h"
#include "rating/indicator_set.h"
#include "store/archives.h"
#include "store/company_register.h"
#include "tests/support/faults.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/test_data.h"

namespace quarvel {
namespace {

class Setup : public ::testing::Test {
 protected:
  template <typename T>
  T ReadOnly(const char* stem, const std::string& key) {
    ArchiveHandle handle = 0;
    EXPECT_EQ(TheRecordStore().VmxOpen(GlobalArchiveName(stem), handle), status::kOk);
    T record;
    EXPECT_EQ(GetRecord(handle, kPrimaryIndex, kReadByKey, key, record), status::kOk);
    TheRecordStore().VmxClose(handle);
    return record;
  }

  testing::TestData data_;
  testing::ScriptedPlatform platform_;
};

TEST_F(Setup, PreparesEveryArchiveTheProgramNeeds) {
  ASSERT_EQ(RunSetup(data_.Prefix()), SetupResult::kPrepared);
  EXPECT_TRUE(platform_.messages.empty());

  const ParamRecord params = ReadOnly<ParamRecord>(archive_stem::kParams, "1");
  EXPECT_EQ(params.PrintFont, "Courier New");
  EXPECT_EQ(params.PrintFontSize, 9);
  EXPECT_EQ(params.LinesPerPage, 65);
  EXPECT_EQ(params.BackupReminderDays, 7);
  EXPECT_EQ(params.ShowToolbar, 1);
  EXPECT_EQ(params.ShowStatusBar, 1);
  EXPECT_EQ(params.PreviewZoom, "100");

  const NotesParamRecord notes = ReadOnly<NotesParamRecord>(archive_stem::kNotesParams, "1");
  for (int tab = 1; tab <= 8; ++tab) {
    EXPECT_FALSE(notes.TabCaption[tab].empty()) << tab;
    EXPECT_EQ(notes.TabLabelColour[tab], 2) << tab;
  }
  EXPECT_TRUE(std::filesystem::exists(DataFileName(GlobalArchiveName(archive_stem::kNotes))));

  TheRecordStore().VmxOpen(GlobalArchiveName(archive_stem::kCompanies), State().Handles.Companies);
  EXPECT_EQ(RegisteredCompanyNames(), std::vector<std::string>{kDemoCompanyName});
  EXPECT_EQ(PreselectedCompany(RegisteredCompanyNames()), 0);
  EXPECT_TRUE(platform_.messages.empty());  // no missing "www" on the first start

  // The demo company's archives, as the new-company screen would make them.
  State().CompanyCode = "001";
  OpenIndicators();
  IndicatorRecord indicators;
  EXPECT_EQ(GetRecord(State().Handles.Indicators, kPrimaryIndex, kReadByKey, "1", indicators), 0);
  EXPECT_EQ(indicators, DefaultIndicatorSet());
  CloseIndicators();
  OpenBalances();
  BalanceRecord first;
  EXPECT_EQ(GetRecord(State().Handles.Balances, kPrimaryIndex, kReadByKey, "2006", first), 0);
  EXPECT_EQ(first.Year, 2006);
  CloseBalances();
  EXPECT_TRUE(
      std::filesystem::exists(DataFileName(CompanyArchiveName(archive_stem::kSimulations))));
}

TEST_F(Setup, TheDemoCompanyHasThreeBalancedYears) {
  ASSERT_EQ(RunSetup(data_.Prefix()), SetupResult::kPrepared);
  State().CompanyCode = "001";
  EXPECT_EQ(StoredYears(), (std::vector<int>{2006, 2007, 2008}));
  for (const char* year : {"2006", "2007", "2008"}) {
    BalanceAmounts sheet;
    ASSERT_TRUE(LoadYear(year, sheet));
    BalanceAmounts recomputed = sheet;
    ASSERT_TRUE(ComputeTotals(recomputed));
    EXPECT_EQ(recomputed, sheet) << year;  // stored with their totals
    const auto assets = sheet[4].Plus(sheet[26]);
    const auto sources = sheet[57].Plus(sheet[71])->Plus(sheet[82]);
    EXPECT_EQ(assets, sources) << year;
    EXPECT_EQ(sheet[93], sheet[134]) << year;  // the year's result is in the net worth
    EXPECT_GT(sheet[97].ToDouble(), 1'000'000) << year;
  }
}

TEST_F(Setup, DemoYearsNeverReplaceWhatTheUserEntered) {
  ASSERT_EQ(RunSetup(data_.Prefix()), SetupResult::kPrepared);
  State().CompanyCode = "001";
  BalanceAmounts mine;
  ASSERT_TRUE(LoadYear("2006", mine));
  mine[7] = FixedPoint4::FromRaw(10'000);
  ComputeTotals(mine);
  ASSERT_TRUE(StoreBalance("2006", mine));
  ASSERT_EQ(RunSetup(data_.Prefix()), SetupResult::kAlreadyPresent);
  BalanceAmounts after;
  ASSERT_TRUE(LoadYear("2006", after));
  EXPECT_EQ(after, mine);
}

TEST_F(Setup, NeverReplacesAnArchiveThatExists) {
  ASSERT_EQ(RunSetup(data_.Prefix()), SetupResult::kPrepared);
  ArchiveHandle handle = 0;
  TheRecordStore().VmxOpen(GlobalArchiveName(archive_stem::kParams), handle);
  ParamRecord changed;
  changed.PrintFont = "Liberation Mono";
  ASSERT_EQ(PutRecord(handle, "1", changed, kPutStore), status::kOk);
  TheRecordStore().VmxClose(handle);

  ASSERT_EQ(RunSetup(data_.Prefix()), SetupResult::kAlreadyPresent);
  EXPECT_EQ(ReadOnly<ParamRecord>(archive_stem::kParams, "1").PrintFont, "Liberation Mono");
  EXPECT_EQ(SetupResultLine(SetupResult::kAlreadyPresent, "/dati/"),
            "Archivi già presenti in /dati/: nessun file è stato modificato");
}

TEST_F(Setup, ADamagedArchiveIsSaidNeverTakenAsReady) {
  ASSERT_EQ(RunSetup(data_.Prefix()), SetupResult::kPrepared);
  const std::string registerFile = DataFileName(GlobalArchiveName(archive_stem::kCompanies));
  std::filesystem::resize_file(registerFile, 0);
  std::ofstream(registerFile) << "non un archivio";
  EXPECT_EQ(RunSetup(data_.Prefix()), SetupResult::kFailed);
  ASSERT_FALSE(platform_.messages.empty());
  EXPECT_EQ(platform_.messages.front().text.rfind(
                "L'archivio " + registerFile + " è danneggiato (errore 16)", 0),
            0u)
      << platform_.messages.front().text;

  // A register that opens but whose records are damaged is not ready either.
  platform_.messages.clear();
  std::filesystem::remove(registerFile);
  ASSERT_EQ(RunSetup(data_.Prefix()), SetupResult::kPrepared);
  testing::DamageStoredRecord(registerFile, "500");
  EXPECT_EQ(RunSetup(data_.Prefix()), SetupResult::kFailed);
  ASSERT_FALSE(platform_.messages.empty());
  EXPECT_NE(platform_.messages.front().text.find("è danneggiato (errore 1)"), std::string::npos);
}

TEST_F(Setup, AFullDiskLeavesNoHalfMadeArchive) {
  testing::SmallDisk disk(data_.Prefix(), "200k");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
  EXPECT_EQ(RunSetup(data_.Prefix()), SetupResult::kFailed);
  // The register fits, the demo company's archives do not. Whatever was left
  // is a whole archive (the next run takes it as done) or the error log.
  EXPECT_TRUE(std::filesystem::exists(DataFileName(GlobalArchiveName(archive_stem::kCompanies))));
  for (const auto& entry : std::filesystem::directory_iterator(data_.Prefix())) {
    ArchiveHandle handle = 0;
    const std::string file = entry.path().string();
    if (file.ends_with("--.isx")) continue;
    ASSERT_TRUE(file.ends_with(".ISD")) << file;
    EXPECT_EQ(TheRecordStore().VmxOpen(file.substr(0, file.size() - 4), handle), status::kOk)
        << file;
    TheRecordStore().VmxClose(handle);
  }
  // No demo archive is left without its first record.
  for (const char* stem : {archive_stem::kBalances, archive_stem::kIndicators}) {
    EXPECT_FALSE(std::filesystem::exists(DataFileName(CompanyArchiveName("001", stem)))) << stem;
  }
}

TEST_F(Setup, AnUnusableDirectoryIsReported) {
  std::ofstream(data_.Prefix() + "afile") << "not a directory";
  EXPECT_EQ(RunSetup(data_.Prefix() + "afile/"), SetupResult::kFailed);
  ASSERT_FALSE(platform_.messages.empty());
  EXPECT_EQ(platform_.messages.back(),
            (testing::ShownMessage{data_.Prefix() + "afile non è una cartella: indicare la "
                                                    "cartella dei dati.",
                                   16, "Installazione"}));
}

}  // namespace
}  // namespace quarvel
