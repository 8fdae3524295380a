#pragma once

#include <QDialog>

#include "app/password.h"

class QLineEdit;

namespace quarvel {

class MDIForm1;

// The login asked for a company with a password. It has no cancel: closing
// it ends the program, and so do too many wrong passwords.
class PASS : public QDialog {
  Q_OBJECT

 public:
  PASS(MDIForm1& main, std::string storedPassword);

  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Submit();

  MDIForm1& main_;
  std::string storedPassword_;
  LoginAttempts attempts_;
  QLineEdit* field_;
  bool accepted_ = false;
};

}  // namespace quarvel
