#include "app/message_box_layout.h"

#include "common/platform.h"

namespace quarvel {
namespace {

// Where the message starts, right of the icon, in every size but the narrow one.
constexpr int kLabelLeft = 1200;
constexpr int kNarrowText = 2800;

}  // namespace

MessageButtons ButtonsForStyle(int style) {
  switch (style) {
    case message_style::kError:
      return {false, MessageIcon::kError, MessageFocus::kOk, false};
    case message_style::kWarning:
      return {false, MessageIcon::kWarning, MessageFocus::kOk, false};
    case message_style::kQuestion:
      return {true, MessageIcon::kQuestion, MessageFocus::kTabOrder, false};
    case message_style::kQuestionYesFirst:
      return {true, MessageIcon::kQuestion, MessageFocus::kYes, false};
    case message_style::kQuestionNoFirst:
      return {true, MessageIcon::kQuestion, MessageFocus::kNo, true};
    case message_style::kWarningQuestion:
      return {true, MessageIcon::kWarning, MessageFocus::kNo, true};
    default:  // 64 and any style the program does not use
      return {false, MessageIcon::kInformation, MessageFocus::kOk, false};
  }
}

MessageBoxGeometry GeometryForTextWidth(int textWidthTwips) {
  MessageBoxGeometry geometry;
  if (textWidthTwips < 6750) {
    geometry = {4785, kLabelLeft, 3375, 480, false, 1665, 1050, 2385};
  } else if (textWidthTwips < 18000) {
    geometry = {6795, kLabelLeft, 5295, 300, false, 2670, 2062, 3397};
  } else if (textWidthTwips < 27000) {
    geometry = {9015, kLabelLeft, 7575, 360, false, 3780, 3172, 4507};
  } else {
    geometry = {11235, kLabelLeft, 9855, 240, false, 4890, 4282, 5617};
  }
  if (textWidthTwips < kNarrowText) {
    geometry.labelLeft = 1;
    geometry.labelWidth = 4780;
    geometry.labelCentred = true;
  }
  return geometry;
}

}  // namespace quarvel
