#include "store/company_register.h"

#include <gtest/gtest.h>

#include "common/app_state.h"
#include "store/archives.h"
#include "store/text_files.h"
#include "tests/support/faults.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/test_data.h"

namespace quarvel {
namespace {

using testing::ShownMessage;

class CompanyRegister : public ::testing::Test {
 protected:
  void SetUp() override { data_.InstallRegister(); }

  CompanyRecord Slot(const std::string& code) const { return data_.Slot(code); }

  testing::TestData data_;
  testing::ScriptedPlatform platform_;
};

TEST_F(CompanyRegister, InitialisationLeavesOnlyTheDemoCompanyNamed) {
  InitialiseRegister();  // the register was open: it is closed and made anew
  ASSERT_EQ(TheRecordStore().VmxOpen(GlobalArchiveName(archive_stem::kCompanies),
                                     State().Handles.Companies),
            status::kOk);
  TheRecordStore().VmxBOF(State().Handles.Companies, kPrimaryIndex);
  int slots = 0;
  CompanyRecord company;
  std::string code;
  while (GetRecord(State().Handles.Companies, kPrimaryIndex, kReadNext, "", company, &code) == 0) {
    ++slots;
    if (code != "001") {
      ASSERT_EQ(company, CompanyRecord{}) << code;
    }
  }
  EXPECT_EQ(slots, 999);
  EXPECT_EQ(code, "999");
  const CompanyRecord demo = Slot("001");
  EXPECT_EQ(demo.Name, "Azienda di prova");
  EXPECT_EQ(demo.SlotUsed, 1);
  EXPECT_EQ(demo.UserCreated, 0);
  EXPECT_EQ(demo.FirstYear, 2006);
  EXPECT_EQ(RegisteredCompanyNames(), std::vector<std::string>{"Azienda di prova"});
}

TEST_F(CompanyRegister, ChoiceListsOccupiedSlotsInNameOrderAndPreselectsTheLastUsed) {
  data_.AddCompany("002", "Zeta S.p.A.");
  data_.AddCompany("003", "Alfa S.r.l.");
  const std::vector<std::string> names = RegisteredCompanyNames();
  EXPECT_EQ(names, (std::vector<std::string>{"Alfa S.r.l.", "Azienda di prova", "Zeta S.p.A."}));

  // No www yet: one message, the first entry.
  EXPECT_EQ(PreselectedCompany(names), 0);
  EXPECT_EQ(platform_.messages,
            (std::vector<ShownMessage>{{"Non è stato trovato il file www", 48, "Errore"}}));

  platform_.messages.clear();
  WriteOneItem(data_.Prefix() + "www", "Zeta S.p.A.");
  EXPECT_EQ(PreselectedCompany(names), 2);
  WriteOneItem(data_.Prefix() + "www", "Cancellata S.n.c.");
  EXPECT_EQ(PreselectedCompany(names), 0);
  EXPECT_TRUE(platform_.messages.empty());
  EXPECT_EQ(PreselectedCompany({}), -1);
}

TEST_F(CompanyRegister, ConfirmingMakesTheCompanyTheOneInUse) {
  data_.AddCompany("004", "Beta", "secret-form");
  EXPECT_EQ(ConfirmCompany(""), CompanyChoice::kNothing);
  EXPECT_TRUE(platform_.messages.empty());

  EXPECT_EQ(ConfirmCompany("Beta"), CompanyChoice::kChosen);
  EXPECT_EQ(State().CompanyCode, "004");
  EXPECT_EQ(State().CurrentCompany.Password, "secret-form");

  EXPECT_EQ(ConfirmCompany("Nessuna"), CompanyChoice::kNotOpened);
  EXPECT_EQ(platform_.messages,
            (std::vector<ShownMessage>{{"Archivi azienda non aperti", 48, "Errore"}}));
  EXPECT_EQ(State().CompanyCode, "004");
  EXPECT_EQ(State().CurrentCompany.Name, "Beta");
}

TEST_F(CompanyRegister, CompanyDataKeepsItsOwnNameButNotAnotherCompanys) {
  data_.AddCompany("002", "Rossi", "pw");
  data_.AddCompany("003", "Bianchi");
  State().CompanyCode = "002";
  CompanyData fields = CompanyDataLoad();
  EXPECT_EQ(fields.Name, "Rossi");

  fields.Name = "Bianchi";
  EXPECT_EQ(SaveCompanyData(fields, "Rossi"), CompanyDataSave::kNameTaken);
  EXPECT_EQ(platform_.messages,
            (std::vector<ShownMessage>{{"Ragione sociale già registrata", 48, "Errore"}}));
  EXPECT_EQ(Slot("002").Name, "Rossi");

  platform_.messages.clear();
  fields.Name = "  ";
  EXPECT_EQ(SaveCompanyData(fields, "Rossi"), CompanyDataSave::kNoName);
  EXPECT_EQ(platform_.messages,
            (std::vector<ShownMessage>{{"La ragione sociale non è stata inserita", 48, "Errore"}}));

  platform_.messages.clear();
  fields = {"Rossi", "Via Po 3", "Torino", "01234567890", "Tessile", "011 555"};
  EXPECT_EQ(SaveCompanyData(fields, "Rossi"), CompanyDataSave::kSaved);
  EXPECT_TRUE(platform_.messages.empty());
  const CompanyRecord stored = Slot("002");
  EXPECT_EQ(stored.City, "Torino");
  EXPECT_EQ(stored.Phone, "011 555");
  EXPECT_EQ(stored.Password, "pw");
  EXPECT_EQ(stored.FirstYear, 2006);
  EXPECT_EQ(State().CurrentCompany.Sector, "Tessile");

  fields.Name = "Rossi & Figli";
  EXPECT_EQ(SaveCompanyData(fields, "Rossi"), CompanyDataSave::kSaved);
  EXPECT_EQ(RegisteredCompanyNames(),
            (std::vector<std::string>{"Azienda di prova", "Bianchi", "Rossi & Figli"}));
}

TEST_F(CompanyRegister, CompanyDataNotStoredKeepsTheScreenAndTheCompanyAsTheyWere) {
  data_.AddCompany("002", "Rossi");
  State().CompanyCode = "002";
  CompanyData fields = CompanyDataLoad();
  fields.City = "Torino";
  testing::ReadOnlyDirectory readOnly(data_.Prefix());
  const int result = testing::AsUnprivilegedUser([&fields] {
    if (SaveCompanyData(fields, "Rossi") != CompanyDataSave::kNotSaved) return 1;
    return State().CurrentCompany.City.empty() ? 0 : 2;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Slot("002").City, "");
}

}  // namespace
}  // namespace quarvel
