#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quarvel {

class MDIForm1;

// "Cambio password": sets, changes or removes the password of the company
// in use, once its current password is confirmed.
class PASSW : public QDialog {
  Q_OBJECT

 public:
  explicit PASSW(MDIForm1& main);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CheckCurrent();
  void Save();

  QLineEdit* current_;
  QLineEdit* newPassword_;
  QLineEdit* confirmation_;
  QLabel* newLabel_;
  QLabel* confirmationLabel_;
  QPushButton* ok_;
  bool confirmed_ = false;
};

}  // namespace quarvel
