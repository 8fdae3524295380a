#include "rating/ui/indicator_parameters_screen.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "common/app_state.h"
#include "common/ui/numeric_field.h"
#include "rating/indicator_parameters.h"
#include "store/company_creation.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/test_data.h"
#include "tests/support/typing.h"

namespace quarvel {
namespace {

class IndicatorScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    State().CompanyCode = "002";
    CreateCompanyArchives("002", 2006, "2006", false);
  }
  template <typename T>
  T* Control(REGIND& screen, const QString& name) {
    T* control = screen.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
  }

  testing::TestData data_;
  testing::ScriptedPlatform platform_;
};

TEST_F(IndicatorScreen, ShowsTheStoredSetAndItsWeightSum) {
  REGIND screen;
  EXPECT_EQ(Control<QLabel>(screen, "Label2_1")->text(),
            "Patrimonio Netto / Attività immobilizzate");
  EXPECT_EQ(Control<NumericField>(screen, "valore_5")->text(), "1,5000");
  EXPECT_EQ(Control<NumericField>(screen, "coeff_5")->text(), "0,0700");
  EXPECT_TRUE(Control<QCheckBox>(screen, "check1_5")->isChecked());
  EXPECT_EQ(Control<QLabel>(screen, "Label10")->text(), "1,0000");
}

TEST_F(IndicatorScreen, ClearingARowZeroesItAndTickingItBackRestoresTheStoredValues) {
  REGIND screen;
  auto* weight = Control<NumericField>(screen, "coeff_3");
  testing::TypeInto(weight, "0,2");
  ASSERT_TRUE(weight->Commit());
  EXPECT_EQ(Control<QLabel>(screen, "Label10")->text(), "1,1500");

  Control<QCheckBox>(screen, "check1_3")->setChecked(false);
  EXPECT_FALSE(weight->isEnabled());
  EXPECT_EQ(weight->text(), "0,0000");
  EXPECT_EQ(Control<QLabel>(screen, "Label10")->text(), "0,9500");

  Control<QCheckBox>(screen, "check1_3")->setChecked(true);
  EXPECT_TRUE(weight->isEnabled());
  EXPECT_EQ(weight->text(), "0,0500");
  EXPECT_EQ(Control<QLabel>(screen, "Label10")->text(), "1,0000");
}

TEST_F(IndicatorScreen, StoringAWrongSumKeepsTheScreenAndItsValues) {
  REGIND screen;
  auto* weight = Control<NumericField>(screen, "coeff_1");
  testing::TypeInto(weight, "0,2");
  weight->Commit();
  Control<QPushButton>(screen, "command1")->click();
  ASSERT_EQ(platform_.messages.size(), 1u);
  EXPECT_EQ(platform_.messages[0].text, "La somma dei coefficienti deve essere uguale ad 1");
  EXPECT_EQ(weight->text(), "0,2000");

  testing::TypeInto(weight, "0,1");
  weight->Commit();
  Control<QCheckBox>(screen, "check1_15")->setChecked(false);
  testing::TypeInto(Control<NumericField>(screen, "coeff_14"), "0,08");
  Control<NumericField>(screen, "coeff_14")->Commit();
  Control<QPushButton>(screen, "command1")->click();
  EXPECT_EQ(platform_.messages.size(), 1u);
  IndicatorRecord stored;
  LoadIndicatorSet(stored);
  EXPECT_EQ(stored.Included[15], 0);
  EXPECT_EQ(stored.Weight[14], 0.08);
}

}  // namespace
}  // namespace quarvel
