#include <QApplication>

#include "app/ui/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  application.setApplicationName("Quarvel");
  quarvel::MDIForm1 window;
  window.show();
  return application.exec();
}
