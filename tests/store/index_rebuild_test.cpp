#include "store/index_rebuild.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "balance/balance_entry.h"
#include "common/app_state.h"
#include "store/archives.h"
#include "store/company_creation.h"
#include "store/company_register.h"
#include "tests/support/faults.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/test_data.h"

namespace quarvel {
namespace {

using testing::ShownMessage;

TEST(RebuildResultLine, EachCombinationOfStatusAndStopText) {
  struct Case {
    Status status;
    const char* stopText;
    const char* line;
    int errors;
  };
  const Case cases[] = {
      {0, "-EOF-,", "OK archivio f.ISD", 0},
      {3, "-EOF-,", "ERRORE 3  su archivio f.ISD", 1},
      {11, "-EOF-,", "ERRORE 11  su archivio f.ISD", 1},  // not rebuilt: never a success
      {0, "dopo 5 record,", "ERRORE su archivio f.ISD dopo 5 record,", 1},
      {1, "dopo 5 record,", "ERRORE su archivio f.ISD dopo 5 record,", 2},
      {11, "dopo 5 record,", "ERRORE su archivio f.ISD dopo 5 record,", 2},
  };
  for (const Case& c : cases) {
    int errors = 0;
    EXPECT_EQ(RebuildResultLine("f.ISD", c.status, c.stopText, "", errors), c.line) << c.status;
    EXPECT_EQ(errors, c.errors) << c.status << " " << c.stopText;
  }
  // A salvage that lost records is an error even when the file then reads whole.
  int errors = 0;
  EXPECT_EQ(RebuildResultLine("f.ISD", 0, "-EOF-,", "2 record persi,", errors),
            "ERRORE su archivio f.ISD 2 record persi,");
  EXPECT_EQ(errors, 1);
}

class IndexRebuild : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.InstallDataDirectory();
    State().CompanyCode = "001";
  }

  std::string File(const std::string& archive) const {
    return DataFileName(data_.Prefix() + archive);
  }

  std::vector<std::string> LogLines() const {
    std::ifstream log(data_.Prefix() + "001--.isx");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }

  // Overwrites the middle of a file, where its records lie.
  static void Scribble(const std::string& file, std::streamoff at) {
    std::fstream data(file, std::ios::in | std::ios::out | std::ios::binary);
    data.seekp(at);
    const std::string garbage(3000, '\x5A');
    data.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }

  testing::TestData data_;
  testing::ScriptedPlatform platform_;
};

TEST_F(IndexRebuild, SoundArchivesGiveSevenOkLines) {
  const RebuildOutcome outcome = RebuildIndexes();
  EXPECT_EQ(outcome.errorCount, 0);
  EXPECT_EQ(outcome.lines, (std::vector<std::string>{
                               "OK archivio " + File("001bil"), "OK archivio " + File("001sim"),
                               "OK archivio " + File("001ind"), "OK archivio " + File("param"),
                               "OK archivio " + File("parnot"), "OK archivio " + File("nn"),
                               "OK archivio " + File("dataz")}));
  EXPECT_EQ(
      platform_.messages,
      (std::vector<ShownMessage>{{"La ricostruzione degli indici è stata effettuata", 64, ""}}));
  EXPECT_EQ(LogLines().at(2), "Effettuata ricostruzione indici ");
  EXPECT_NE(State().Handles.Companies, 0);
  CompanyRecord demo;
  EXPECT_EQ(GetRecord(State().Handles.Companies, kPrimaryIndex, kReadByKey, "001", demo), 0);
}

TEST_F(IndexRebuild, ARecordLostToDamageIsReportedAndTheOthersReadBack) {
  testing::DamageStoredRecord(File("001bil"), "2007");
  const RebuildOutcome outcome = RebuildIndexes();
  EXPECT_EQ(outcome.lines[0], "ERRORE su archivio " + File("001bil") +
                                  " 1 record danneggiati non recuperati; recuperati 2 record,");
  EXPECT_EQ(outcome.lines[1], "OK archivio " + File("001sim"));
  EXPECT_EQ(outcome.errorCount, 1);
  EXPECT_EQ(outcome.archivesWithLoss, std::vector<std::string>{File("001bil")});
  ASSERT_FALSE(platform_.messages.empty());
  EXPECT_NE(platform_.messages.back().text.find("\rAlcuni record non sono stati recuperati in:\r" +
                                                File("001bil") + "\r"),
            std::string::npos)
      << platform_.messages.back().text;
  EXPECT_EQ(LogLines().at(2), "Effettuata ricostruzione indici (errori)");
  EXPECT_TRUE(std::filesystem::exists(File("001bil") + ".danneggiato"));

  BalanceAmounts sheet;
  ASSERT_TRUE(LoadYear("2008", sheet));
  EXPECT_FALSE(sheet[97].IsZero());
  EXPECT_EQ(StoredYears(), (std::vector<int>{2006, 2008}));
}

TEST_F(IndexRebuild, ATruncatedRegisterNeverSaysOk) {
  std::filesystem::resize_file(File("dataz"), std::filesystem::file_size(File("dataz")) / 2);
  const RebuildOutcome outcome = RebuildIndexes();
  ASSERT_EQ(outcome.lines.size(), 7u);
  EXPECT_EQ(outcome.lines[6].rfind("ERRORE su archivio " + File("dataz") + " ", 0), 0u)
      << outcome.lines[6];
  EXPECT_NE(outcome.lines[6].find("non recuperati"), std::string::npos) << outcome.lines[6];
  EXPECT_GE(outcome.errorCount, 1);
  CompanyRecord demo;
  EXPECT_EQ(GetRecord(State().Handles.Companies, kPrimaryIndex, kReadByKey, "001", demo), 0);
  EXPECT_EQ(demo.Name, kDemoCompanyName);
}

TEST_F(IndexRebuild, AnUnreadableArchiveIsListedAndTheScreenStays) {
  // Damage the table of contents of the simulations archive itself.
  Scribble(File("001sim"), 100);
  const RebuildOutcome outcome = RebuildIndexes();
  EXPECT_EQ(outcome.errorCount, 2);
  EXPECT_EQ(outcome.lines[1].rfind("ERRORE su archivio " + File("001sim") + " ", 0), 0u)
      << outcome.lines[1];
  EXPECT_EQ(outcome.lines.size(), 7u);
  ASSERT_FALSE(platform_.messages.empty());
  EXPECT_EQ(platform_.messages.back(),
            (ShownMessage{"Ci sono errori negli archivi. Rilanciare di nuovo la ricostruzione "
                          "degli indici e verificare se il problema si risolve.",
                          64, "Attenzione"}));
  EXPECT_EQ(LogLines().at(2), "Effettuata ricostruzione indici (errori)");
  EXPECT_NE(State().Handles.Companies, 0);
}

TEST_F(IndexRebuild, WithoutACompanyItsArchivesFailWithStatusLines) {
  State().CompanyCode = "";
  const RebuildOutcome outcome = RebuildIndexes();
  EXPECT_EQ(outcome.lines[0], "ERRORE 3  su archivio " + File("bil"));
  EXPECT_EQ(outcome.lines[3], "OK archivio " + File("param"));
  EXPECT_EQ(outcome.errorCount, 3);
}

}  // namespace
}  // namespace quarvel
