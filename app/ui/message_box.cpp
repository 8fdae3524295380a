#include "app/ui/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <cmath>

#include "app/message_box_layout.h"
#include "common/platform.h"
#include "common/ui/screen_look.h"

namespace quarvel {
namespace {

constexpr int kButtonWidthTwips = 735;
constexpr int kButtonHeightTwips = 375;
constexpr int kIconLeftTwips = 300;
constexpr int kMarginTwips = 300;
// What a title bar takes besides its text: the window icon and the buttons.
constexpr int kTitleBarDecoration = 140;

QStyle::StandardPixmap IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kError:
      return QStyle::SP_MessageBoxCritical;
    case MessageIcon::kWarning:
      return QStyle::SP_MessageBoxWarning;
    case MessageIcon::kQuestion:
      return QStyle::SP_MessageBoxQuestion;
    case MessageIcon::kInformation:
      break;
  }
  return QStyle::SP_MessageBoxInformation;
}

// The width of the widest line of the text, as a label sized to it would be.
int MeasuredWidth(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const QString& line : text.split('\r'))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

}  // namespace

MESSAGG::MESSAGG(const QString& text, int messageStyle, const QString& title, QWidget* parent)
    : QDialog(parent) {
  setObjectName("MESSAGG");
  setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ApplyScreenBackground(this);

  const QString shownText = QString(text).replace('\r', '\n');
  auto* message = new QLabel(shownText, this);
  message->setObjectName("Label1");
  message->setWordWrap(true);
  const MessageBoxGeometry geometry =
      GeometryForTextWidth(PixelsToTwips(this, MeasuredWidth(message->font(), text)));
  // At least as wide as its title, with room for the title bar's icon and
  // buttons; what the width table gives is centred in the wider box.
  // Window managers draw titles in bold, often larger than the text font.
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
  const int titleWidth =
      QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarDecoration;
  const int shift = std::max(0, titleWidth - TwipsToPixels(this, geometry.windowWidth)) / 2;
  const auto px = [this](int twips) { return TwipsToPixels(this, twips); };
  const auto left = [&](int twips) { return px(twips) + shift; };
  message->setAlignment(geometry.labelCentred ? Qt::AlignHCenter | Qt::AlignTop
                                              : Qt::AlignLeft | Qt::AlignTop);
  const int labelWidth = px(geometry.labelWidth);
  const int labelHeight = std::max(message->heightForWidth(labelWidth), px(480));
  message->setGeometry(left(geometry.labelLeft), px(geometry.labelTop), labelWidth, labelHeight);

  const MessageButtons buttons = ButtonsForStyle(messageStyle);
  auto* icon = new QLabel(this);
  icon->setObjectName("Icona");
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(IconOf(buttons.icon)).pixmap(iconSize));
  icon->setGeometry(left(kIconLeftTwips), px(geometry.labelTop), iconSize, iconSize);

  const int buttonTop = px(geometry.labelTop) + std::max(labelHeight, iconSize) + px(kMarginTwips);
  const auto makeButton = [&](const char* name, const char* caption, int leftTwips, int result) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(left(leftTwips), buttonTop, px(kButtonWidthTwips), px(kButtonHeightTwips));
    button->setAutoDefault(true);
    connect(button, &QPushButton::clicked, this, [this, result] { Finish(result); });
    return button;
  };
  QPushButton* focused = nullptr;
  if (buttons.yesNo) {
    // Created in tab order: Tab goes from the first to the second.
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    if (buttons.noFirstInTabOrder) {
      no = makeButton("NO", "NO", geometry.noLeft, message_result::kNo);
      yes = makeButton("SI", "SI", geometry.yesLeft, message_result::kYes);
    } else {
      yes = makeButton("SI", "SI", geometry.yesLeft, message_result::kYes);
      no = makeButton("NO", "NO", geometry.noLeft, message_result::kNo);
    }
    focused = buttons.focus == MessageFocus::kNo ? no : yes;
  } else {
    focused = makeButton("OK", "OK", geometry.okLeft, message_result::kOk);
  }
  focused->setDefault(true);
  focused->setFocus();

  setFixedSize(px(geometry.windowWidth) + 2 * shift,
               buttonTop + px(kButtonHeightTwips) + px(kMarginTwips));
  CentreOnScreen(this);
}

void MESSAGG::Finish(int result) {
  result_ = result;
  accept();
}

int MESSAGG::Show(const std::string& text, int messageStyle, const std::string& title) {
  MESSAGG box(QString::fromStdString(text), messageStyle, QString::fromStdString(title),
              QApplication::activeWindow());
  box.exec();
  return box.Result();
}

}  // namespace quarvel
