#include "common/ui/numeric_field.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "tests/support/scripted_platform.h"
#include "tests/support/typing.h"

namespace quarvel {
namespace {

using testing::TypeInto;

TEST(NumericField, TakesTypedTextAndShowsItFormatted) {
  testing::ScriptedPlatform platform;
  NumericField field("importo", 2, true, nullptr);
  TypeInto(&field, " 1234,5 ");
  ASSERT_TRUE(field.Commit());
  EXPECT_EQ(field.Value(), FixedPoint4::FromRaw(12'345'000));
  EXPECT_EQ(field.text(), "1.234,50");
  TypeInto(&field, "");
  ASSERT_TRUE(field.Commit());
  EXPECT_TRUE(field.Value().IsZero());
  EXPECT_TRUE(platform.messages.empty());
}

TEST(NumericField, LookingAtAValueNeverChangesIt) {
  testing::ScriptedPlatform platform;
  NumericField field("importo", 2, true, nullptr);
  TypeInto(&field, "1670,625");
  ASSERT_TRUE(field.Commit());
  EXPECT_EQ(field.text(), "1.670,63");  // shown rounded...
  for (int pass = 0; pass < 3; ++pass) ASSERT_TRUE(field.Commit());
  EXPECT_EQ(field.Value(), FixedPoint4::FromRaw(16'706'250));  // ...kept exact
  field.SetValue(FixedPoint4::FromRaw(12'345));
  ASSERT_TRUE(field.Commit());
  EXPECT_EQ(field.Value(), FixedPoint4::FromRaw(12'345));
}

TEST(NumericField, EnteredByAKeyItsContentIsReplacedByWhatIsTyped) {
  QWidget window;
  auto* before = new QLineEdit(&window);
  auto* field = new NumericField("importo", 2, true, &window);
  field->SetValue(FixedPoint4::FromRaw(0));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  before->setFocus();
  field->setFocus(Qt::OtherFocusReason);  // as an arrow key moves it
  QTest::keyClicks(field, "500");
  ASSERT_TRUE(field->Commit());
  EXPECT_EQ(field->Value(), FixedPoint4::FromRaw(5'000'000));
}

TEST(NumericField, IsWideEnoughForTheLargestValueFormatted) {
  NumericField field("importo", 2, true, nullptr);
  field.SetValue(FixedPoint4::FromRaw(-FixedPoint4::kLargestStorableRaw));
  field.resize(field.minimumWidth(), field.sizeHint().height());
  EXPECT_EQ(field.text(), "-549.755.813.888,00");
  EXPECT_GT(field.minimumWidth(), field.fontMetrics().horizontalAdvance(field.text()));
}

TEST(NumericField, UnreadableTextIsRefusedAndTheValueKept) {
  testing::ScriptedPlatform platform;
  NumericField field("coeff_1", 4, false, nullptr);
  field.SetValue(FixedPoint4::FromRaw(700));
  TypeInto(&field, "0,07x");
  EXPECT_FALSE(field.Commit());
  EXPECT_EQ(field.Value(), FixedPoint4::FromRaw(700));
  EXPECT_EQ(field.text(), "0,0700");
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "Il valore inserito non è un numero valido");
  EXPECT_EQ(platform.beeps, 1);
}

TEST(NumericField, KeypadDecimalKeyTypesTheDecimalComma) {
  NumericField field("valore_1", 4, false, nullptr);
  field.clear();
  QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, "1");
  QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, Qt::KeypadModifier, ".");
  QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, "5");
  for (QKeyEvent* key : {&one, &point, &five}) QCoreApplication::sendEvent(&field, key);
  EXPECT_EQ(field.text(), "1,5");
}

}  // namespace
}  // namespace quarvel
