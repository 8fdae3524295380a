#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace quarvel {

// "Stampa bilancio": the stored balance sheet of one year, printed or
// previewed.
class STABIL : public QWidget {
  Q_OBJECT

 public:
  STABIL();

 private:
  void Print();

  QComboBox* years_;
  QCheckBox* spreadsheet_;
  QCheckBox* preview_;
};

}  // namespace quarvel
