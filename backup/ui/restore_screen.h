#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace quarvel {

// "Ripristino archivi": the archives of a backup back where they were
// saved from, or into another folder; the company register only when asked.
class BACK2 : public QDialog {
  Q_OBJECT

 public:
  explicit BACK2(QWidget* parent = nullptr);

 private:
  void Start();

  QLineEdit* file_;
  QRadioButton* original_;
  QRadioButton* other_;
  QLineEdit* otherDirectory_;
  QCheckBox* withRegister_;
  QProgressBar* progress_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace quarvel
