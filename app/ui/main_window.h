#pragma once

#include <QMainWindow>

class QMdiArea;

namespace quarvel {

// The program's frame window: every screen opens inside its MDI area.
class MDIForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit MDIForm1(QWidget* parent = nullptr);

  QMdiArea* Area() const { return area_; }

 private:
  QMdiArea* area_;
};

}  // namespace quarvel
