#pragma once

#include <QDialog>

class QListWidget;

namespace quarvel {

// "Ricostruzione indici archivi": rebuilds every archive of the company in
// use and the global ones, one result line each.
class VALL2 : public QDialog {
  Q_OBJECT

 public:
  explicit VALL2(QWidget* parent = nullptr);

 private:
  void Run();

  QListWidget* lines_;
};

}  // namespace quarvel
