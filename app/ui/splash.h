#pragma once

#include <QWidget>

namespace quarvel {

// The picture shown while the program starts; a key or a click takes it away.
class Splash : public QWidget {
  Q_OBJECT

 public:
  Splash();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace quarvel
