#include "common/ui/screen_look.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "common/app_state.h"

namespace quarvel {
namespace {

constexpr int kTile = 96;

// A soft woven texture in the given tint, drawn once per style.
QPixmap Texture(QColor tint) {
  QPixmap tile(kTile, kTile);
  tile.fill(tint);
  QPainter painter(&tile);
  painter.setPen(QPen(tint.lighter(106), 1));
  for (int at = -kTile; at < kTile; at += 6) painter.drawLine(at, 0, at + kTile, kTile);
  painter.setPen(QPen(tint.darker(103), 1));
  for (int at = 0; at < 2 * kTile; at += 6) painter.drawLine(at, 0, at - kTile, kTile);
  return tile;
}

QRect AvailableArea(const QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

}  // namespace

QPixmap BackgroundPicture(int style) {
  switch (style) {
    case 1:
      return Texture(QColor(215, 240, 247));
    case 2:
      return Texture(QColor(195, 229, 247));
    case 3:
      return Texture(QColor(224, 224, 224));
    default:
      return {};
  }
}

QIcon ProgramIcon() {
  QPixmap picture(64, 64);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(30, 70, 110));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(picture.rect().adjusted(2, 2, -2, -2), 12, 12);
  // Three rising bars: a rating going up.
  painter.setBrush(QColor(140, 200, 90));
  painter.drawRect(14, 38, 9, 14);
  painter.drawRect(28, 28, 9, 24);
  painter.drawRect(42, 16, 9, 36);
  return QIcon(picture);
}

QPixmap MainWindowPicture() {
  QPixmap picture(1200, 800);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, 0, picture.height());
  gradient.setColorAt(0, QColor(38, 84, 124));
  gradient.setColorAt(1, QColor(120, 170, 200));
  painter.fillRect(picture.rect(), gradient);
  painter.setPen(QColor(255, 255, 255, 60));
  QFont font("Liberation Sans", 72, QFont::Bold);
  painter.setFont(font);
  painter.drawText(picture.rect().adjusted(0, 0, -40, -30), Qt::AlignRight | Qt::AlignBottom,
                   "Quarvel");
  return picture;
}

std::optional<QColor> BackgroundColour(int style) {
  switch (style) {
    case 1:
      return QColor(215, 240, 247);
    case 2:
      return QColor(189, 211, 255);
    case 3:
      return QColor(224, 224, 224);
    default:
      return std::nullopt;
  }
}

void ApplyScreenBackground(QWidget* screen) {
  const QPixmap picture = BackgroundPicture(State().Params.BackgroundStyle);
  if (picture.isNull()) return;
  QPalette palette = screen->palette();
  palette.setBrush(QPalette::Window, QBrush(picture));
  screen->setPalette(palette);
  screen->setAutoFillBackground(true);
}

void CentreOnScreen(QWidget* window) {
  const QRect area = AvailableArea(window);
  const QSize size = window->frameSize().isValid() ? window->size() : window->sizeHint();
  window->move(area.x() + (area.width() - size.width()) / 2,
               area.y() + (area.height() - size.height()) / 2);
}

void PlaceAtOneEighth(QWidget* window) {
  const QRect area = AvailableArea(window);
  const QSize size = window->size();
  window->move(area.x() + (area.width() - size.width()) / 2,
               area.y() + (area.height() - size.height()) / 8);
}

}  // namespace quarvel

namespace quarvel {

void CloseScreen(QWidget* screen) {
  if (auto* child = qobject_cast<QMdiSubWindow*>(screen->parentWidget())) {
    child->close();
  } else {
    screen->close();
  }
}

int TwipsToPixels(const QWidget* widget, int twips) {
  return static_cast<int>(std::lround(twips * widget->logicalDpiX() / 1440.0));
}

int PixelsToTwips(const QWidget* widget, int pixels) {
  return static_cast<int>(std::lround(pixels * 1440.0 / widget->logicalDpiX()));
}

}  // namespace quarvel
