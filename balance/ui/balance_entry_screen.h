#pragma once

#include <QWidget>
#include <array>

#include "balance/balance_entry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace quarvel {

class NumericField;

// "Registrazione dati bilancio": one year's reclassified balance sheet of
// the company in use, entered twenty items at a time.
class REGBIL : public QWidget {
  Q_OBJECT

 public:
  REGBIL();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void FillYearList();
  void ChooseYear();
  void RefreshRows();
  void AmountLeft(int row);
  void ScrollTo(int scroll);
  void MoveFocus(int row, bool amountColumn);
  void SelectAmount(int row, Qt::FocusReason reason);
  // Tab and Shift+Tab go from amount to amount, scrolling as they need;
  // false past the first or the last one.
  bool TabFrom(int row, bool forward);
  void Store();
  int ItemOfRow(int row) const { return shownScroll_ + row - 1; }

  BalanceAmounts amounts_{};
  int shownScroll_ = kFirstScroll;
  QComboBox* years_;
  QScrollBar* scroll_;
  QLabel* checks_;
  std::array<QLabel*, kGridRows + 1> numbers_{};
  std::array<QLineEdit*, kGridRows + 1> labels_{};
  std::array<NumericField*, kGridRows + 1> fields_{};
};

}  // namespace quarvel
