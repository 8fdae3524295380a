#include "balance/ui/balance_entry_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <memory>

#include "common/app_state.h"
#include "common/ui/numeric_field.h"
#include "store/company_creation.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/test_data.h"

namespace quarvel {
namespace {

class BalanceEntryScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    State().CompanyCode = "002";
    CreateCompanyArchives("002", 2006, "2006", false);
    screen_ = std::make_unique<REGBIL>();
  }
  NumericField* Amount(int row) {
    return screen_->findChild<NumericField*>(QString("importo_%1").arg(row));
  }
  QString Number(int row) {
    return screen_->findChild<QLabel*>(QString("prog_%1").arg(row))->text();
  }
  void ChooseYear(const QString& year) {
    auto* years = screen_->findChild<QComboBox*>("Combo1");
    const int index = years->findText(year);
    ASSERT_GE(index, 0);
    years->setCurrentIndex(index);
    emit years->activated(index);
  }
  void Press(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
  }

  testing::TestData data_;
  testing::ScriptedPlatform platform_;
  std::unique_ptr<REGBIL> screen_;
};

TEST_F(BalanceEntryScreen, OffersTheYearsAroundTheStoredOnes) {
  auto* years = screen_->findChild<QComboBox*>("Combo1");
  ASSERT_EQ(years->count(), 3);
  EXPECT_EQ(years->itemText(0), "2005");
  EXPECT_EQ(years->itemText(2), "2007");
  EXPECT_EQ(years->currentIndex(), -1);
}

TEST_F(BalanceEntryScreen, TypingAnAmountShowsItsTotalsInBoldOnGrey) {
  ChooseYear("2006");
  NumericField* cash = Amount(7);
  cash->setText("1000");
  ASSERT_TRUE(cash->Commit());
  EXPECT_EQ(Amount(6)->text(), "1.000,00");
  EXPECT_EQ(Amount(4)->text(), "1.000,00");
  EXPECT_TRUE(Amount(4)->font().bold());
  EXPECT_TRUE(Amount(4)->isReadOnly());
  EXPECT_EQ(Amount(4)->palette().color(QPalette::Base), QColor(240, 240, 240));
  EXPECT_FALSE(Amount(7)->isReadOnly());
  EXPECT_EQ(Amount(7)->palette().color(QPalette::Base), QColor(255, 255, 255));
}

TEST_F(BalanceEntryScreen, DownArrowInTheLastRowScrollsByOneItem) {
  EXPECT_EQ(Number(1), "1");
  Press(Amount(20), Qt::Key_Down);
  EXPECT_EQ(Number(1), "2");
  EXPECT_EQ(Number(20), "21");
  auto* scroll = screen_->findChild<QScrollBar*>("Scroll1");
  scroll->setValue(131);
  EXPECT_EQ(Number(20), "150");
  Press(Amount(20), Qt::Key_Down);
  EXPECT_EQ(scroll->value(), 131);
  EXPECT_EQ(Number(1), "131");
}

TEST_F(BalanceEntryScreen, StoringEmptiesTheScreenAndListsTheNewNeighbour) {
  ChooseYear("2007");
  Amount(8)->setText("250,5");
  Amount(8)->Commit();
  screen_->findChild<QPushButton*>("command1")->click();
  auto* years = screen_->findChild<QComboBox*>("Combo1");
  EXPECT_EQ(years->count(), 4);
  EXPECT_EQ(years->itemText(3), "2008");
  EXPECT_EQ(Amount(8)->text(), "0,00");
  ChooseYear("2007");
  EXPECT_EQ(Amount(8)->text(), "250,50");
}

}  // namespace
}  // namespace quarvel
