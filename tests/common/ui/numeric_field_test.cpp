#include "common/ui/numeric_field.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "tests/support/scripted_platform.h"

namespace quarvel {
namespace {

TEST(NumericField, TakesTypedTextAndShowsItFormatted) {
  testing::ScriptedPlatform platform;
  NumericField field("importo", 2, true, nullptr);
  field.setText(" 1234,5 ");
  ASSERT_TRUE(field.Commit());
  EXPECT_EQ(field.Value(), FixedPoint4::FromRaw(12'345'000));
  EXPECT_EQ(field.text(), "1.234,50");
  field.setText("");
  ASSERT_TRUE(field.Commit());
  EXPECT_TRUE(field.Value().IsZero());
  EXPECT_TRUE(platform.messages.empty());
}

TEST(NumericField, UnreadableTextIsRefusedAndTheValueKept) {
  testing::ScriptedPlatform platform;
  NumericField field("coeff_1", 4, false, nullptr);
  field.SetValue(FixedPoint4::FromRaw(700));
  field.setText("0,07x");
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
