#include "store/company_deletion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

class CompanyDeletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.InstallRegister();
    data_.AddCompany("002", "Rossi");
    CreateCompanyArchives("002", 2006, "2006", false);
    State().CompanyCode = "001";
    std::ofstream(data_.Prefix() + "002--.isx") << "registro errori\n";
  }

  bool ArchiveExists(const char* stem) {
    return std::filesystem::exists(DataFileName(CompanyArchiveName("002", stem)));
  }

  testing::TestData data_;
  testing::ScriptedPlatform platform_;
};

TEST_F(CompanyDeletionTest, ListsEveryCompanyButTheOneInUse) {
  EXPECT_EQ(DeletableCompanyNames(), std::vector<std::string>{"Rossi"});
  State().CompanyCode = "002";
  EXPECT_EQ(DeletableCompanyNames(), std::vector<std::string>{"Azienda di prova"});
  EXPECT_EQ(State().CurrentCompany.Name, "Rossi");
}

TEST_F(CompanyDeletionTest, NothingChosenIsRefused) {
  EXPECT_FALSE(DeleteCompany(""));
  EXPECT_EQ(platform_.messages,
            (std::vector<ShownMessage>{{"Non è stata selezionata l'azienda", 48, "Errore"}}));
}

TEST_F(CompanyDeletionTest, EitherNoLeavesEverything) {
  platform_.QueueAnswer(message_result::kNo);
  EXPECT_FALSE(DeleteCompany("Rossi"));
  platform_.QueueAnswer(message_result::kYes);
  platform_.QueueAnswer(message_result::kClosed);
  EXPECT_FALSE(DeleteCompany("Rossi"));
  ASSERT_EQ(platform_.messages.size(), 3u);
  EXPECT_EQ(platform_.messages[1],
            (ShownMessage{"Confermare la cancellazione ?", 292, "Attenzione"}));
  EXPECT_EQ(platform_.messages[2],
            (ShownMessage{"Riconfermare la cancellazione. I dati saranno completamente persi.", 292,
                          "Attenzione"}));
  EXPECT_TRUE(ArchiveExists(archive_stem::kBalances));
  EXPECT_EQ(RegisteredCompanyNames().size(), 2u);
}

TEST_F(CompanyDeletionTest, TwoYesesRemoveTheArchivesAndFreeTheSlot) {
  platform_.QueueAnswer(message_result::kYes);
  platform_.QueueAnswer(message_result::kYes);
  EXPECT_TRUE(DeleteCompany("Rossi"));
  EXPECT_FALSE(ArchiveExists(archive_stem::kBalances));
  EXPECT_FALSE(ArchiveExists(archive_stem::kSimulations));
  EXPECT_FALSE(ArchiveExists(archive_stem::kIndicators));
  EXPECT_TRUE(std::filesystem::exists(data_.Prefix() + "002--.isx"));

  CompanyRecord slot;
  GetRecord(State().Handles.Companies, kPrimaryIndex, kReadByKey, "002", slot);
  EXPECT_EQ(slot.Name, "");
  EXPECT_EQ(slot.SlotUsed, 1);
  EXPECT_EQ(slot.UserCreated, 0);
  EXPECT_EQ(slot.FirstYear, 0);
  EXPECT_EQ(RegisteredCompanyNames(), std::vector<std::string>{"Azienda di prova"});
  EXPECT_EQ(State().CurrentCompany.Name, "Azienda di prova");
}

TEST_F(CompanyDeletionTest, ASlotThatCannotBeFreedKeepsTheCompanyWhole) {
  testing::ReadOnlyDirectory readOnly(data_.Prefix());
  const int result = testing::AsUnprivilegedUser([this] {
    platform_.QueueAnswer(message_result::kYes);
    platform_.QueueAnswer(message_result::kYes);
    if (DeleteCompany("Rossi")) return 1;
    return platform_.messages.back().text.find("Posizione: 443") == std::string::npos ? 2 : 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(ArchiveExists(archive_stem::kBalances));
  EXPECT_TRUE(ArchiveExists(archive_stem::kIndicators));
  EXPECT_EQ(RegisteredCompanyNames().size(), 2u);
}

TEST_F(CompanyDeletionTest, ADamagedSlotStaysListed) {
  testing::DamageStoredRecord(DataFileName(GlobalArchiveName(archive_stem::kCompanies)), "002");
  EXPECT_EQ(RegisteredCompanyNames(), (std::vector<std::string>{"Azienda di prova", "Rossi"}));
  ASSERT_FALSE(platform_.messages.empty());
  EXPECT_EQ(platform_.messages.back().text,
            "Errore: 17\rOperazione: lettura dati\rArchivio: azienda\rPosizione: 447");
}

TEST_F(CompanyDeletionTest, TheCompanyInUseIsNeverDeleted) {
  EXPECT_FALSE(DeleteCompany("Azienda di prova"));
  EXPECT_TRUE(platform_.messages.empty());
}

}  // namespace
}  // namespace quarvel
