#include "store/company_creation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/app_state.h"
#include "rating/indicator_set.h"
#include "store/archives.h"
#include "store/company_deletion.h"
#include "store/company_register.h"
#include "tests/support/faults.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/test_data.h"

namespace quarvel {
namespace {

using testing::ShownMessage;

class CompanyCreationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.InstallRegister();
    State().CompanyCode = "001";
    GetRecord(State().Handles.Companies, kPrimaryIndex, kReadByKey, "001", State().CurrentCompany);
  }

  CompanyRecord Slot(const std::string& code) const { return data_.Slot(code); }

  std::string CreatedCode(const std::string& name) {
    platform_.messages.clear();
    EXPECT_EQ(CreateCompany({name, "", "", "", "2006", "", ""}), CompanyCreation::kCreated);
    std::string code;
    CompanyRecord company;
    GetRecord(State().Handles.Companies, kSecondaryIndex, kReadByKey, name, company, &code);
    return code;
  }

  // Writes every slot from `first` on, in one commit; `name` numbered by
  // the slot, or empty for a slot used once and freed since.
  void FillSlotsFrom(int first, const std::string& name = "") {
    const ArchiveHandle handle = State().Handles.Companies;
    ASSERT_EQ(TheRecordStore().VmxBegin(handle), status::kOk);
    CompanyRecord slot;
    slot.SlotUsed = 1;
    for (int number = first; number <= kRegisterSlots; ++number) {
      if (!name.empty()) slot.Name = name + " " + SlotCode(number);
      ASSERT_EQ(PutRecord(handle, SlotCode(number), slot, kPutRewrite), status::kOk);
    }
    ASSERT_EQ(TheRecordStore().VmxCommit(handle), status::kOk);
  }

  bool ArchivesExist(const std::string& code) {
    for (const char* stem :
         {archive_stem::kBalances, archive_stem::kSimulations, archive_stem::kIndicators}) {
      if (!std::filesystem::exists(DataFileName(CompanyArchiveName(code, stem)))) return false;
    }
    return true;
  }

  testing::TestData data_;
  testing::ScriptedPlatform platform_;
};

TEST_F(CompanyCreationTest, ChecksComeInOrderAndWriteNothing) {
  struct Case {
    NewCompany company;
    CompanyCreation result;
    const char* message;
  };
  const Case cases[] = {
      {{"", "", "", "", "1999", "", ""},
       CompanyCreation::kNoName,
       "L'intestazione non è stata inserita"},
      {{std::string(41, 'x'), "", "", "", "2006", "", ""},
       CompanyCreation::kNoName,
       "L'intestazione non può superare i 40 caratteri"},
      {{"Nuova", "", "", "", "", "", ""}, CompanyCreation::kNoYear, "Non è stato inserito l'anno"},
      {{"Nuova", "", "", "", "0", "", ""}, CompanyCreation::kNoYear, "Non è stato inserito l'anno"},
      {{"Nuova", "", "", "", "1999", "", ""},
       CompanyCreation::kYearTooEarly,
       "L'anno non può essere inferiore al 2000"},
      {{"Azienda di prova", "", "", "", "2006", "", ""},
       CompanyCreation::kDuplicateName,
       "Archivi già creati con lo stessa intestazione"},
  };
  for (const Case& c : cases) {
    platform_.messages.clear();
    EXPECT_EQ(CreateCompany(c.company), c.result) << c.message;
    EXPECT_EQ(platform_.messages, (std::vector<ShownMessage>{{c.message, 48, ""}}));
  }
  EXPECT_EQ(RegisteredCompanyNames(), std::vector<std::string>{"Azienda di prova"});
  EXPECT_FALSE(ArchivesExist("002"));
}

TEST_F(CompanyCreationTest, CreatesTheSlotAndArchivesButKeepsTheCompanyInUse) {
  ASSERT_EQ(
      CreateCompany({"Rossi S.r.l.", "Via Po 1", "Torino", "0123", " 2000 ", "Tessile", "011"}),
      CompanyCreation::kCreated);
  EXPECT_EQ(platform_.messages, (std::vector<ShownMessage>{{"Operazione effettuata", 64, ""}}));
  const CompanyRecord created = Slot("002");
  EXPECT_EQ(created.Name, "Rossi S.r.l.");
  EXPECT_EQ(created.City, "Torino");
  EXPECT_EQ(created.Sector, "Tessile");
  EXPECT_EQ(created.SlotUsed, 1);
  EXPECT_EQ(created.UserCreated, 1);
  EXPECT_EQ(created.FirstYear, 2000);
  EXPECT_EQ(State().CompanyCode, "001");
  EXPECT_EQ(State().CurrentCompany.Name, "Azienda di prova");
  EXPECT_FALSE(platform_.Busy());

  ASSERT_TRUE(ArchivesExist("002"));
  State().CompanyCode = "002";
  OpenIndicators();
  IndicatorRecord indicators;
  EXPECT_EQ(GetRecord(State().Handles.Indicators, kPrimaryIndex, kReadByKey, "1", indicators), 0);
  EXPECT_EQ(indicators, DefaultIndicatorSet());
  CloseIndicators();
  OpenBalances();
  BalanceRecord first;
  first.Year = 1;
  EXPECT_EQ(GetRecord(State().Handles.Balances, kPrimaryIndex, kReadByKey, "2000", first), 0);
  EXPECT_EQ(first, BalanceRecord{.Year = 2000});
  CloseBalances();
}

TEST_F(CompanyCreationTest, NeverUsedSlotsComeBeforeFreedOnes) {
  EXPECT_EQ(CreatedCode("Alfa"), "002");
  platform_.QueueAnswer(message_result::kYes);
  platform_.QueueAnswer(message_result::kYes);
  ASSERT_TRUE(DeleteCompany("Alfa"));
  EXPECT_EQ(CreatedCode("Beta"), "003");
  FillSlotsFrom(4);
  EXPECT_EQ(CreatedCode("Gamma"), "002");
  EXPECT_EQ(CreatedCode("Delta"), "004");
}

TEST_F(CompanyCreationTest, ACompanyWhoseArchivesCannotBeMadeIsNotRegistered) {
  std::ofstream(DataFileName(CompanyArchiveName("002", archive_stem::kBalances)) + ".new999999999")
      << "left by a creation that was killed";
  testing::ReadOnlyDirectory readOnly(data_.Prefix());
  const int result = testing::AsUnprivilegedUser([this] {
    std::string code;
    if (CreateCompany({"Alfa", "", "", "", "2006", "", ""}, &code) !=
        CompanyCreation::kNotCreated) {
      return 1;
    }
    for (const ShownMessage& message : platform_.messages) {
      if (message.text == "Operazione effettuata") return 2;
    }
    return code.empty() ? 0 : 3;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Slot("002"), CompanyRecord{});
  EXPECT_FALSE(std::filesystem::exists(DataFileName(CompanyArchiveName("002", "bil"))));

  // The next creation takes the slot, and clears what the killed one left.
  EXPECT_EQ(CreatedCode("Alfa"), "002");
  EXPECT_TRUE(ArchivesExist("002"));
  for (const auto& entry : std::filesystem::directory_iterator(data_.Prefix())) {
    EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
  }
}

TEST_F(CompanyCreationTest, ASlotThatCannotBeWrittenKeepsNoArchives) {
  // Slots read back, but writing one (which updates the name index) fails.
  TheRecordStore().VmxClose(State().Handles.Companies);
  testing::DamageSecondaryIndex(DataFileName(GlobalArchiveName(archive_stem::kCompanies)));
  TheRecordStore().VmxOpen(GlobalArchiveName(archive_stem::kCompanies), State().Handles.Companies);

  EXPECT_EQ(CreateCompany({"Alfa", "", "", "", "2006", "", ""}), CompanyCreation::kNotCreated);
  ASSERT_FALSE(platform_.messages.empty());
  EXPECT_NE(platform_.messages.back().text.find("Posizione: 654"), std::string::npos)
      << platform_.messages.back().text;
  for (const ShownMessage& message : platform_.messages) {
    EXPECT_NE(message.text, "Operazione effettuata");
  }
  EXPECT_FALSE(std::filesystem::exists(DataFileName(CompanyArchiveName("002", "bil"))));
  EXPECT_EQ(Slot("002").Name, "");
}

TEST_F(CompanyCreationTest, ARegisterReadOnlyInPartIsNotTakenForAFullOne) {
  FillSlotsFrom(2, "Azienda");  // no free slot before the damage, nor after it
  TheRecordStore().VmxClose(State().Handles.Companies);
  testing::DamageRecordPage(DataFileName(GlobalArchiveName(archive_stem::kCompanies)));
  TheRecordStore().VmxOpen(GlobalArchiveName(archive_stem::kCompanies), State().Handles.Companies);
  platform_.messages.clear();
  EXPECT_EQ(CreateCompany({"Alfa", "", "", "", "2006", "", ""}), CompanyCreation::kNotCreated);
  for (const ShownMessage& message : platform_.messages) {
    EXPECT_NE(message.text, "Non si possono aprire più aziende");
  }
  ASSERT_FALSE(platform_.messages.empty());
  EXPECT_NE(platform_.messages.back().text.find("Posizione: 655"), std::string::npos);
}

TEST_F(CompanyCreationTest, AFullRegisterRefusesAndWritesNothing) {
  FillSlotsFrom(2, "Azienda");
  platform_.messages.clear();
  EXPECT_EQ(CreateCompany({"Ultima", "", "", "", "2006", "", ""}), CompanyCreation::kRegisterFull);
  EXPECT_EQ(platform_.messages,
            (std::vector<ShownMessage>{{"Non si possono aprire più aziende", 48, ""}}));
  EXPECT_EQ(RegisteredCompanyNames().size(), 999u);
}

}  // namespace
}  // namespace quarvel
