#include "app/ui/main_window.h"

#include <QMdiArea>

namespace quarvel {

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea(this)) {
  setObjectName("MDIForm1");
  setWindowTitle(" Quarvel");
  setCentralWidget(area_);
  resize(1024, 720);
}

}  // namespace quarvel
