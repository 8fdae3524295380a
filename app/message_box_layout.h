#pragma once

namespace quarvel {

enum class MessageIcon { kError, kWarning, kInformation, kQuestion };
enum class MessageFocus { kOk, kYes, kNo, kTabOrder };

// The buttons, icon and focus of a message-box style.
struct MessageButtons {
  bool yesNo = false;  // "SI" and "NO"; otherwise "OK" alone
  MessageIcon icon = MessageIcon::kInformation;
  MessageFocus focus = MessageFocus::kOk;
  bool noFirstInTabOrder = false;
};
MessageButtons ButtonsForStyle(int style);

// Sizes and positions of the message box, in twips, for a text of a given
// measured width.
struct MessageBoxGeometry {
  int windowWidth = 0;
  int labelLeft = 0;
  int labelWidth = 0;
  int labelTop = 0;
  bool labelCentred = false;
  int okLeft = 0;
  int yesLeft = 0;
  int noLeft = 0;
};
MessageBoxGeometry GeometryForTextWidth(int textWidthTwips);

}  // namespace quarvel
