// The new-company, company-deletion and index-rebuild screens, driven as a
// user would.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/app_state.h"
#include "store/archives.h"
#include "store/company_register.h"
#include "store/ui/company_deletion_screen.h"
#include "store/ui/index_rebuild_screen.h"
#include "store/ui/new_company_screen.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/test_data.h"

namespace quarvel {
namespace {

class StoreScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.InstallDataDirectory();
    State().CompanyCode = "001";
  }

  testing::TestData data_;
  testing::ScriptedPlatform platform_;
};

TEST_F(StoreScreens, NewCompanyProposesThisYearAndCreatesTheCompany) {
  APRIAZ screen;
  auto* year = screen.findChild<QLineEdit*>("Text6");
  EXPECT_EQ(year->text().size(), 4);
  year->setText("1999");
  screen.findChild<QLineEdit*>("TEXT1")->setText("Verdi S.p.A.");
  screen.findChild<QPushButton*>("command1")->click();
  EXPECT_EQ(platform_.messages.back().text, "L'anno non può essere inferiore al 2000");
  EXPECT_NE(screen.result(), QDialog::Accepted);

  year->setText("2007");
  screen.findChild<QPushButton*>("command1")->click();
  EXPECT_EQ(platform_.messages.back().text, "Operazione effettuata");
  EXPECT_EQ(screen.result(), QDialog::Accepted);
  EXPECT_EQ(RegisteredCompanyNames(),
            (std::vector<std::string>{"Azienda di prova", "Verdi S.p.A."}));
}

TEST_F(StoreScreens, DeletionOffersOtherCompaniesOnly) {
  data_.AddCompany("002", "Rossi");
  cancella screen;
  auto* names = screen.findChild<QComboBox*>("Combo1");
  ASSERT_EQ(names->count(), 1);
  EXPECT_EQ(names->itemText(0), "Rossi");
  screen.findChild<QPushButton*>("command1")->click();
  EXPECT_EQ(platform_.messages.back().text, "Non è stata selezionata l'azienda");

  names->setCurrentIndex(0);
  platform_.QueueAnswer(message_result::kYes);
  platform_.QueueAnswer(message_result::kYes);
  screen.findChild<QPushButton*>("command1")->click();
  EXPECT_EQ(screen.result(), QDialog::Accepted);
  EXPECT_EQ(RegisteredCompanyNames(), std::vector<std::string>{"Azienda di prova"});
}

TEST_F(StoreScreens, RebuildListsOneLinePerArchiveAndClosesWhenAllIsWell) {
  VALL2 screen;
  auto* lines = screen.findChild<QListWidget*>("List1");
  int listedWhenSummarised = -1;
  platform_.whileShown = [&](const testing::ShownMessage&) {
    listedWhenSummarised = lines->count();
  };
  screen.findChild<QPushButton*>("command1")->click();
  EXPECT_EQ(lines->count(), 7);
  EXPECT_EQ(listedWhenSummarised, 7);  // the lines came before the summary
  EXPECT_EQ(screen.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace quarvel
