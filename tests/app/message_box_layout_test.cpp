#include "app/message_box_layout.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

TEST(MessageBoxLayout, FourSizesByMeasuredWidth) {
  struct Case {
    int width;
    int window, label, top, ok, yes, no;
  };
  const Case cases[] = {
      {3000, 4785, 3375, 480, 1665, 1050, 2385},   {6749, 4785, 3375, 480, 1665, 1050, 2385},
      {6750, 6795, 5295, 300, 2670, 2062, 3397},   {17999, 6795, 5295, 300, 2670, 2062, 3397},
      {18000, 9015, 7575, 360, 3780, 3172, 4507},  {26999, 9015, 7575, 360, 3780, 3172, 4507},
      {27000, 11235, 9855, 240, 4890, 4282, 5617}, {90000, 11235, 9855, 240, 4890, 4282, 5617},
  };
  for (const Case& c : cases) {
    const MessageBoxGeometry geometry = GeometryForTextWidth(c.width);
    EXPECT_EQ(geometry.windowWidth, c.window) << c.width;
    EXPECT_EQ(geometry.labelWidth, c.label) << c.width;
    EXPECT_EQ(geometry.labelTop, c.top) << c.width;
    EXPECT_EQ(geometry.okLeft, c.ok) << c.width;
    EXPECT_EQ(geometry.yesLeft, c.yes) << c.width;
    EXPECT_EQ(geometry.noLeft, c.no) << c.width;
    EXPECT_FALSE(geometry.labelCentred) << c.width;
  }
}

TEST(MessageBoxLayout, NarrowTextIsCentredAcrossTheBox) {
  for (int width : {0, 1000, 2799}) {
    const MessageBoxGeometry geometry = GeometryForTextWidth(width);
    EXPECT_EQ(geometry.windowWidth, 4785);
    EXPECT_EQ(geometry.labelWidth, 4780);
    EXPECT_EQ(geometry.labelLeft, 1);
    EXPECT_TRUE(geometry.labelCentred);
  }
  EXPECT_FALSE(GeometryForTextWidth(2800).labelCentred);
}

TEST(MessageBoxLayout, ButtonsIconAndFocusPerStyle) {
  struct Case {
    int style;
    bool yesNo;
    MessageIcon icon;
    MessageFocus focus;
    bool noFirst;
  };
  const Case cases[] = {
      {16, false, MessageIcon::kError, MessageFocus::kOk, false},
      {48, false, MessageIcon::kWarning, MessageFocus::kOk, false},
      {64, false, MessageIcon::kInformation, MessageFocus::kOk, false},
      {4, true, MessageIcon::kQuestion, MessageFocus::kTabOrder, false},
      {36, true, MessageIcon::kQuestion, MessageFocus::kYes, false},
      {292, true, MessageIcon::kQuestion, MessageFocus::kNo, true},
      {308, true, MessageIcon::kWarning, MessageFocus::kNo, true},
  };
  for (const Case& c : cases) {
    const MessageButtons buttons = ButtonsForStyle(c.style);
    EXPECT_EQ(buttons.yesNo, c.yesNo) << c.style;
    EXPECT_EQ(buttons.icon, c.icon) << c.style;
    EXPECT_EQ(buttons.focus, c.focus) << c.style;
    EXPECT_EQ(buttons.noFirstInTabOrder, c.noFirst) << c.style;
  }
}

}  // namespace
}  // namespace quarvel
