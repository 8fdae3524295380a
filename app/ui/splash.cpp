#include "app/ui/splash.h"

#include <QLinearGradient>
#include <QPainter>

#include "common/ui/screen_look.h"

namespace quarvel {

Splash::Splash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("Splash");
  setFixedSize(520, 300);
  CentreOnScreen(this);
}

void Splash::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, width(), height());
  gradient.setColorAt(0, QColor(30, 70, 110));
  gradient.setColorAt(1, QColor(90, 150, 190));
  painter.fillRect(rect(), gradient);
  painter.setPen(Qt::white);
  painter.setFont(QFont("Liberation Sans", 40, QFont::Bold));
  painter.drawText(QRect(0, 60, width(), 80), Qt::AlignCenter, "Quarvel");
  painter.setFont(QFont("Liberation Sans", 13));
  painter.drawText(QRect(0, 145, width(), 30), Qt::AlignCenter,
                   "Il rating della tua impresa, dai bilanci");
  painter.setFont(QFont("Liberation Sans", 9));
  painter.drawText(QRect(0, height() - 40, width(), 20), Qt::AlignCenter,
                   "Versione 1.0.1 - caricamento in corso...");
}

void Splash::keyPressEvent(QKeyEvent*) { close(); }
void Splash::mousePressEvent(QMouseEvent*) { close(); }

}  // namespace quarvel
