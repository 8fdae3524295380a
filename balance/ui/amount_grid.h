#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "balance/balance_entry.h"

class QLabel;
class QLineEdit;
class QScrollBar;

namespace quarvel {

class NumericField;

// The grid of the balance-sheet screens: twenty rows over items 1..150,
// each with its number (`prog_r`), its label (`des_r`) and one amount per
// year column (`importo_r`, `importo2_r` … `importo6_r`), and the scroll bar
// `Scroll1`, which the screen places. Rows are styled from the scheme
// (headings and totals bold, totals and blanks grey and read-only); arrows
// move among rows and scroll at the edges, Tab and Shift+Tab go from amount
// to amount in a column, the wheel scrolls. The amounts shown come from the
// screen, which is told of each one typed.
class AmountGrid : public QWidget {
  Q_OBJECT

 public:
  using Amounts = std::function<const BalanceAmounts&(int column)>;
  using ColumnShown = std::function<bool(int column)>;

  AmountGrid(int columns, Amounts amounts, ColumnShown shown, QWidget* parent);

  QScrollBar* ScrollBar() const { return scroll_; }
  // The heading above a column of amounts (`Label1` … `Label6`).
  QLabel* ColumnHeading(int column) const { return headings_[column]; }
  // Shows the amounts again, after the screen changed them.
  void Refresh();
  // Back to items 1..20.
  void ScrollToStart();
  void SetDescriptionWidth(int pixels);
  // Forgets what is being typed into an amount, before the screen replaces
  // every amount (a load), so that it is not taken into the new ones.
  void DropTyped();

 signals:
  // The user is typing into an amount.
  void Typing();
  // An amount typed into `column` for `item` and read; the screen takes it
  // (or refuses it) and refreshes the grid.
  void AmountTyped(int column, int item, FixedPoint4 value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int ItemOfRow(int row) const { return shownScroll_ + row - 1; }
  void ScrollTo(int scroll);
  bool TabFrom(int column, int row, bool forward);
  void FocusAmount(int column, int row, Qt::FocusReason reason);

  int columns_;
  Amounts amounts_;
  ColumnShown shown_;
  int shownScroll_ = kFirstScroll;
  std::array<QLabel*, 7> headings_{};  // [column 1..6]
  std::array<QLabel*, kGridRows + 1> numbers_{};
  std::array<QLineEdit*, kGridRows + 1> labels_{};
  std::array<std::array<NumericField*, kGridRows + 1>, 7> fields_{};  // [column 1..6][row]
  QScrollBar* scroll_;
};

}  // namespace quarvel
