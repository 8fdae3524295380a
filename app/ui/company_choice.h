#pragma once

#include <QDialog>

class QComboBox;

namespace quarvel {

class MDIForm1;

// "Scelte iniziali": which company to work on. Closing it by its close box
// ends the program.
class SCELTA : public QDialog {
  Q_OBJECT

 public:
  explicit SCELTA(MDIForm1& main);

  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Confirm();

  MDIForm1& main_;
  QComboBox* names_;
  bool closingFromCode_ = false;
};

}  // namespace quarvel
