#pragma once

#include <QDialog>

class QComboBox;

namespace quarvel {

// "Cancellazione bilancio": deletes the first or the last stored year.
class ANNBIL : public QDialog {
  Q_OBJECT

 public:
  explicit ANNBIL(QWidget* parent = nullptr);

 private:
  void FillYears();

  QComboBox* years_;
};

}  // namespace quarvel
