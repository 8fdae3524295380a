#include "balance/ui/amount_grid.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include "common/ui/form.h"
#include "common/ui/numeric_field.h"

namespace quarvel {
namespace {

const QColor kReadOnlyAmount(240, 240, 240);
const QColor kEditableAmount(255, 255, 255);

QString FieldName(int column, int row) {
  return column == 1 ? QString("importo_%1").arg(row)
                     : QString("importo%1_%2").arg(column).arg(row);
}

}  // namespace

AmountGrid::AmountGrid(int columns, Amounts amounts, ColumnShown shown, QWidget* parent)
    : QWidget(parent), columns_(columns), amounts_(std::move(amounts)), shown_(std::move(shown)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  // Takes the focus when the item being edited scrolls out of view.
  setFocusPolicy(Qt::ClickFocus);
  grid->setVerticalSpacing(2);
  grid->setHorizontalSpacing(6);
  auto* description = new QLabel("Descrizione", this);
  SetBold(description, true);
  grid->addWidget(description, 0, 1);
  for (int column = 1; column <= columns_; ++column) {
    headings_[column] = new QLabel(this);
    headings_[column]->setObjectName(QString("Label%1").arg(column));
    headings_[column]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetBold(headings_[column], true);
    grid->addWidget(headings_[column], 0, column + 1);
  }
  for (int row = 1; row <= kGridRows; ++row) {
    numbers_[row] = new QLabel(this);
    numbers_[row]->setObjectName(QString("prog_%1").arg(row));
    numbers_[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    numbers_[row]->setMinimumWidth(28);
    labels_[row] = new QLineEdit(this);
    labels_[row]->setObjectName(QString("des_%1").arg(row));
    labels_[row]->setReadOnly(true);
    labels_[row]->setMinimumWidth(280);
    // Reached by the mouse and the arrow keys, never by Tab, and grey: it
    // cannot be typed into.
    labels_[row]->setFocusPolicy(Qt::ClickFocus);
    Paint(labels_[row], QPalette::Base, kReadOnlyAmount);
    numbers_[row]->installEventFilter(this);
    labels_[row]->installEventFilter(this);
    grid->addWidget(numbers_[row], row, 0);
    grid->addWidget(labels_[row], row, 1);
    for (int column = 1; column <= columns_; ++column) {
      auto* field = new NumericField(FieldName(column, row), 2, true, this);
      field->installEventFilter(this);
      connect(field, &QLineEdit::textEdited, this, &AmountGrid::Typing);
      connect(field, &NumericField::ValueCommitted, this, [this, field, column, row] {
        if (!LoadBalanceScheme().ReadOnly[ItemOfRow(row)]) {
          emit AmountTyped(column, ItemOfRow(row), field->Value());
        }
      });
      fields_[column][row] = field;
      grid->addWidget(field, row, column + 1);
    }
  }
  grid->setColumnStretch(1, 1);
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setObjectName("Scroll1");
  scroll_->setRange(kFirstScroll, kLastScroll);
  scroll_->setPageStep(kGridRows);
  scroll_->setFocusPolicy(Qt::NoFocus);
  connect(scroll_, &QScrollBar::valueChanged, this, &AmountGrid::ScrollTo);
  Refresh();
}

void AmountGrid::Refresh() {
  const BalanceSchemeTables& scheme = LoadBalanceScheme();
  for (int row = 1; row <= kGridRows; ++row) {
    const int item = ItemOfRow(row);
    numbers_[row]->setText(QString::number(item));
    labels_[row]->setText(QString::fromStdString(scheme.SchemeLabels[item]));
    labels_[row]->setCursorPosition(0);
    labels_[row]->setToolTip(labels_[row]->text());
    SetBold(labels_[row], scheme.Emphasised[item]);
    const bool readOnly = scheme.ReadOnly[item];
    for (int column = 1; column <= columns_; ++column) {
      NumericField* field = fields_[column][row];
      field->SetValue(amounts_(column)[item]);
      field->setVisible(shown_(column));
      field->setReadOnly(readOnly);
      field->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
      Paint(field, QPalette::Base, readOnly ? kReadOnlyAmount : kEditableAmount);
      SetBold(field, scheme.Computed[item]);
    }
  }
}

void AmountGrid::ScrollToStart() { scroll_->setValue(kFirstScroll); }

void AmountGrid::DropTyped() {
  for (int column = 1; column <= columns_; ++column) {
    for (int row = 1; row <= kGridRows; ++row) {
      NumericField* field = fields_[column][row];
      if (field->isModified()) field->SetValue(field->Value());
    }
  }
}

void AmountGrid::SetDescriptionWidth(int pixels) {
  for (int row = 1; row <= kGridRows; ++row) labels_[row]->setMinimumWidth(pixels);
}

void AmountGrid::ScrollTo(int scroll) {
  // A typed amount belongs to the item its row showed before the view moved,
  // and the focus stays with that item, never with another that scrolled
  // under it.
  int focusedColumn = 0;
  int focusedItem = 0;
  for (int column = 1; column <= columns_; ++column) {
    for (int row = 1; row <= kGridRows; ++row) {
      NumericField* field = fields_[column][row];
      if (!field->hasFocus()) continue;
      if (field->isModified()) field->Commit();
      focusedColumn = column;
      focusedItem = ItemOfRow(row);
    }
  }
  shownScroll_ = scroll;
  Refresh();
  if (focusedColumn == 0) return;
  const int row = focusedItem - shownScroll_ + 1;
  if (row >= 1 && row <= kGridRows) {
    fields_[focusedColumn][row]->setFocus(Qt::OtherFocusReason);
  } else {
    fields_[focusedColumn][1]->clearFocus();
    setFocus(Qt::OtherFocusReason);
  }
}

bool AmountGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    // The wheel anywhere over the grid moves it, as over its scroll bar.
    QCoreApplication::sendEvent(scroll_, event);
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  for (int row = 1; row <= kGridRows; ++row) {
    int column = 0;
    for (int k = 1; k <= columns_; ++k) {
      if (watched == fields_[k][row]) column = k;
    }
    if (column == 0 && watched != labels_[row]) continue;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      return column != 0 && TabFrom(column, row, key == Qt::Key_Tab);
    }
    if (key != Qt::Key_Down && key != Qt::Key_Up) break;
    if (column != 0 && !fields_[column][row]->isReadOnly()) fields_[column][row]->Commit();
    const GridPosition to =
        key == Qt::Key_Down ? MoveDown({shownScroll_, row}) : MoveUp({shownScroll_, row});
    if (to.scroll != shownScroll_) scroll_->setValue(to.scroll);
    if (column != 0) {
      FocusAmount(column, to.row, Qt::OtherFocusReason);
    } else {
      labels_[to.row]->setFocus();
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void AmountGrid::wheelEvent(QWheelEvent* event) { QCoreApplication::sendEvent(scroll_, event); }

bool AmountGrid::TabFrom(int column, int row, bool forward) {
  // A refused text was said and the field shows its value again: the focus
  // stays on it.
  if (!fields_[column][row]->Commit()) return true;
  const int item = NextEntryItem(ItemOfRow(row), forward);
  if (item == 0) return false;  // past the first or last amount: on to the other controls
  const GridPosition to = ShowItem(shownScroll_, item);
  if (to.scroll != shownScroll_) scroll_->setValue(to.scroll);
  FocusAmount(column, to.row, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void AmountGrid::FocusAmount(int column, int row, Qt::FocusReason reason) {
  NumericField* field = fields_[column][row];
  field->setFocus(reason);
  // When the view scrolled under a focus that stayed in its row, no focus
  // event selects the new item's amount: select it here, so typing replaces it.
  if (!field->isReadOnly()) field->selectAll();
}

}  // namespace quarvel
