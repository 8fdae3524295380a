#include "balance/ui/balance_print_screen.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <filesystem>
#include <memory>

#include "balance/balance_deletion.h"
#include "common/app_state.h"
#include "tests/support/pdf_reading.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/test_data.h"

namespace quarvel {
namespace {

// The demo company, balance sheets 2006 to 2008.
class BalancePrintScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.InstallDataDirectory();
    State().CompanyCode = "001";
    State().CurrentCompany.Name = "Azienda dimostrativa";
    screen_ = std::make_unique<STABIL>();
  }

  QComboBox* Years() { return screen_->findChild<QComboBox*>("Combo1"); }
  QCheckBox* Box(const char* name) { return screen_->findChild<QCheckBox*>(name); }
  void Print() { screen_->findChild<QPushButton*>("command1")->click(); }
  void PrintTo(const std::string& pdf) {
    platform_.printTarget = PrintTarget{{}, pdf};
    Print();
  }

  testing::TestData data_;
  testing::ScriptedPlatform platform_;
  std::unique_ptr<STABIL> screen_;
};

TEST_F(BalancePrintScreen, ListsTheStoredYearsAndPrintsTheChosenOne) {
  ASSERT_EQ(Years()->count(), 3);
  EXPECT_EQ(Years()->itemText(0), "2006");
  Years()->setCurrentIndex(Years()->findText("2007"));
  const std::string pdf = data_.Prefix() + "bilancio.pdf";
  PrintTo(pdf);
  EXPECT_TRUE(platform_.messages.empty());
  ASSERT_EQ(testing::PdfPageCount(pdf), 3);
  const std::string text = testing::PdfText(pdf);
  EXPECT_EQ(text.find("Azienda dimostrativa"), text.find_first_not_of(" \n"));
  EXPECT_LT(text.find("2007"), text.find("STATO PATRIMONIALE") + 80);
  EXPECT_NE(text.find("Risultato netto di esercizio"), std::string::npos);
}

TEST_F(BalancePrintScreen, TheSpreadsheetAndThePreviewExcludeEachOther) {
  Box("check4")->setChecked(true);
  EXPECT_FALSE(Box("Check50")->isEnabled());
  Box("Check50")->setChecked(true);  // as a click on a greyed box cannot
  EXPECT_FALSE(Box("check4")->isChecked());
  Box("Check50")->setChecked(false);
  EXPECT_TRUE(Box("check4")->isEnabled());
  Box("check4")->setChecked(true);
  Years()->setCurrentIndex(0);
  Print();  // to the spreadsheet program, numbered for the run
  EXPECT_TRUE(platform_.messages.empty());
  EXPECT_EQ(platform_.printerChoices, 0);
  Print();
  ASSERT_EQ(platform_.started.size(), 2u);
  EXPECT_EQ(platform_.started[0].second, data_.Prefix() + "Temp/Foglio1.xlsx");
  EXPECT_EQ(platform_.started[1].second, data_.Prefix() + "Temp/Foglio2.xlsx");
  EXPECT_TRUE(std::filesystem::exists(platform_.started[1].second));
}

TEST_F(BalancePrintScreen, AYearDeletedSinceOpeningIsSaidNotPrintedAsZeros) {
  Years()->setCurrentIndex(Years()->findText("2008"));
  platform_.QueueAnswer(message_result::kYes);
  ASSERT_TRUE(DeleteYear("2008", 3));
  platform_.messages.clear();
  const std::string pdf = data_.Prefix() + "sparito.pdf";
  PrintTo(pdf);
  ASSERT_EQ(platform_.messages.size(), 1u);
  EXPECT_EQ(platform_.messages[0].text, "Il bilancio dell'anno 2008 non risulta più registrato.");
  EXPECT_EQ(testing::PdfPageCount(pdf), 0);
}

TEST_F(BalancePrintScreen, NothingIsChosenAtFirstAndPrintingThenAsksForTheYear) {
  EXPECT_EQ(Years()->currentText(), "");
  Print();
  ASSERT_EQ(platform_.messages.size(), 1u);
  EXPECT_EQ(platform_.messages[0],
            (testing::ShownMessage{"Non è stato selezionato l'anno", message_style::kWarning, ""}));
  EXPECT_EQ(platform_.printerChoices, 0);
}

}  // namespace
}  // namespace quarvel
