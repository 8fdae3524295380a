#include "app/ui/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quarvel {
namespace {

constexpr int kSize = 32;
const QColor kInk(40, 60, 85);
const QColor kPaper(250, 250, 245);
const QColor kAccent(46, 110, 170);
const QColor kGreen(90, 160, 70);

void DrawExit(QPainter& p) {
  p.setBrush(QColor(150, 110, 70));
  p.drawRect(6, 4, 14, 24);  // the door
  p.setBrush(kInk);
  p.drawEllipse(QPointF(16, 17), 1.5, 1.5);
  p.setPen(QPen(QColor(200, 50, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(16, 16, 28, 16);
  p.drawLine(24, 12, 28, 16);
  p.drawLine(24, 20, 28, 16);
}

void DrawWindows(QPainter& p) {
  for (int i = 0; i < 3; ++i) {
    const QRect frame(4 + i * 5, 4 + i * 5, 17, 14);
    p.setBrush(kPaper);
    p.drawRect(frame);
    p.fillRect(QRect(frame.left(), frame.top(), frame.width(), 3), kAccent);
  }
}

void DrawCalculator(QPainter& p) {
  p.setBrush(QColor(70, 80, 95));
  p.drawRoundedRect(7, 3, 18, 26, 3, 3);
  p.fillRect(QRect(10, 6, 12, 6), QColor(200, 225, 190));
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      p.fillRect(QRect(10 + column * 4, 15 + row * 4, 3, 3), kPaper);
    }
  }
}

void DrawSimulation(QPainter& p) {
  p.setBrush(kPaper);
  p.drawRect(3, 4, 26, 24);
  const int heights[] = {8, 13, 18};
  for (int i = 0; i < 3; ++i) {
    p.fillRect(QRect(7 + i * 7, 25 - heights[i], 5, heights[i]), i == 2 ? kGreen : kAccent);
  }
}

void DrawLedger(QPainter& p) {
  p.setBrush(kPaper);
  p.drawRect(5, 3, 22, 26);
  p.setPen(QPen(kAccent, 1));
  for (int y = 9; y <= 25; y += 4) p.drawLine(8, y, 24, y);
  p.setPen(QPen(QColor(200, 50, 40), 1));
  p.drawLine(18, 6, 18, 27);
}

void DrawNotes(QPainter& p) {
  p.setBrush(QColor(255, 240, 150));
  p.drawRect(5, 5, 22, 23);
  p.setPen(QPen(kInk, 1));
  for (int y = 11; y <= 23; y += 4) p.drawLine(9, y, 23, y);
  p.setPen(QPen(QColor(200, 50, 40), 2));
  p.drawLine(10, 3, 10, 8);
  p.drawLine(22, 3, 22, 8);
}

void DrawBackup(QPainter& p) {
  p.setBrush(kAccent);
  p.drawRoundedRect(5, 4, 22, 24, 2, 2);
  p.fillRect(QRect(10, 4, 12, 8), kPaper);
  p.fillRect(QRect(9, 17, 14, 11), QColor(220, 225, 230));
  p.setPen(QPen(kGreen, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(16, 19, 16, 26);
  p.drawLine(13, 23, 16, 26);
  p.drawLine(19, 23, 16, 26);
}

}  // namespace

QIcon ToolbarIcon(int index) {
  QPixmap picture(kSize, kSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kInk, 1));
  switch (index) {
    case 0:
      DrawExit(painter);
      break;
    case 1:
      DrawWindows(painter);
      break;
    case 2:
      DrawCalculator(painter);
      break;
    case 3:
      DrawSimulation(painter);
      break;
    case 5:
      DrawLedger(painter);
      break;
    case 6:
      DrawNotes(painter);
      break;
    default:
      DrawBackup(painter);
      break;
  }
  return QIcon(picture);
}

}  // namespace quarvel
