#include "balance/ui/balance_entry_screen.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/ui/form.h"
#include "app/ui/screen_look.h"
#include "balance/balance_checks.h"
#include "common/platform.h"
#include "common/ui/numeric_field.h"

namespace quarvel {
namespace {

const QColor kReadOnlyAmount(240, 240, 240);
const QColor kEditableAmount(255, 255, 255);
const QColor kDoesNotSquare(176, 0, 0);

void SetBold(QWidget* widget, bool bold) {
  QFont font = widget->font();
  font.setBold(bold);
  widget->setFont(font);
}

}  // namespace

REGBIL::REGBIL() {
  setObjectName("REGBIL");
  setWindowTitle("Registrazione dati bilancio");
  ApplyScreenBackground(this);

  years_ = new QComboBox(this);
  years_->setObjectName("Combo1");
  years_->setMinimumWidth(100);
  connect(years_, &QComboBox::activated, this, &REGBIL::ChooseYear);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Anno", this));
  top->addWidget(years_);
  top->addStretch();

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(2);
  grid->setHorizontalSpacing(6);
  auto* descriptionTitle = new QLabel("Descrizione", this);
  auto* amountTitle = new QLabel("Importo", this);
  SetBold(descriptionTitle, true);
  SetBold(amountTitle, true);
  grid->addWidget(descriptionTitle, 0, 1);
  grid->addWidget(amountTitle, 0, 2, Qt::AlignRight);
  for (int row = 1; row <= kGridRows; ++row) {
    numbers_[row] = new QLabel(this);
    numbers_[row]->setObjectName(QString("prog_%1").arg(row));
    numbers_[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    numbers_[row]->setMinimumWidth(30);
    labels_[row] = new QLineEdit(this);
    labels_[row]->setObjectName(QString("des_%1").arg(row));
    labels_[row]->setReadOnly(true);
    labels_[row]->setMinimumWidth(460);
    // Reached by the mouse and the arrow keys, never by Tab, and grey: it
    // cannot be typed into.
    labels_[row]->setFocusPolicy(Qt::ClickFocus);
    QPalette readOnly = labels_[row]->palette();
    readOnly.setColor(QPalette::Base, kReadOnlyAmount);
    labels_[row]->setPalette(readOnly);
    fields_[row] = new NumericField(QString("importo_%1").arg(row), 2, true, this);
    for (QWidget* field :
         std::initializer_list<QWidget*>{numbers_[row], labels_[row], fields_[row]}) {
      field->installEventFilter(this);
    }
    connect(fields_[row], &NumericField::ValueCommitted, this, [this, row] { AmountLeft(row); });
    grid->addWidget(numbers_[row], row, 0);
    grid->addWidget(labels_[row], row, 1);
    grid->addWidget(fields_[row], row, 2);
  }
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setObjectName("Scroll1");
  scroll_->setRange(kFirstScroll, kLastScroll);
  scroll_->setPageStep(kGridRows);
  scroll_->setFocusPolicy(Qt::NoFocus);
  connect(scroll_, &QScrollBar::valueChanged, this, &REGBIL::ScrollTo);
  grid->addWidget(scroll_, 1, 3, kGridRows, 1);

  checks_ = new QLabel(this);
  checks_->setObjectName("Quadratura");
  checks_->setWordWrap(true);

  QPushButton* store = MakeButton(this, "command1", "&Registra");
  QPushButton* cancel = MakeButton(this, "command2", "&Annulla");
  connect(store, &QPushButton::clicked, this, &REGBIL::Store);
  connect(cancel, &QPushButton::clicked, this, [this] { CloseScreen(this); });
  QHBoxLayout* buttons = ButtonRow({store, cancel});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->addLayout(top);
  layout->addLayout(grid);
  layout->addWidget(checks_);
  layout->addLayout(buttons);

  LoadBalanceScheme();
  RefreshRows();
  FillYearList();
}

void REGBIL::FillYearList() {
  years_->clear();
  for (const std::string& year : BuildYearList()) years_->addItem(QString::fromStdString(year));
  years_->setCurrentIndex(-1);
}

void REGBIL::ChooseYear() {
  const std::string year = years_->currentText().toStdString();
  if (year.empty()) return;
  LoadYear(year, amounts_);
  scroll_->setValue(kFirstScroll);
  RefreshRows();
}

void REGBIL::RefreshRows() {
  const BalanceSchemeTables& scheme = LoadBalanceScheme();
  for (int row = 1; row <= kGridRows; ++row) {
    const int item = ItemOfRow(row);
    numbers_[row]->setText(QString::number(item));
    labels_[row]->setText(QString::fromStdString(scheme.SchemeLabels[item]));
    labels_[row]->setCursorPosition(0);
    labels_[row]->setToolTip(labels_[row]->text());
    SetBold(labels_[row], scheme.Emphasised[item]);
    NumericField* field = fields_[row];
    field->SetValue(amounts_[item]);
    const bool readOnly = scheme.ReadOnly[item];
    field->setReadOnly(readOnly);
    field->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, readOnly ? kReadOnlyAmount : kEditableAmount);
    field->setPalette(palette);
    SetBold(field, scheme.Computed[item]);
  }
  const BalanceChecks checks = CheckBalance(amounts_);
  checks_->setText(QString::fromStdString(ChecksLine(checks)));
  QPalette palette = checks_->palette();
  palette.setColor(QPalette::WindowText, checks.Squares() ? Qt::black : kDoesNotSquare);
  checks_->setPalette(palette);
}

void REGBIL::AmountLeft(int row) {
  const int item = ItemOfRow(row);
  if (LoadBalanceScheme().ReadOnly[item]) return;
  // An amount refused leaves amounts and totals as they were, and says why.
  const AmountEntry entry = EnterAmount(amounts_, item, fields_[row]->Value());
  RefreshRows();
  if (entry != AmountEntry::kTaken) {
    Beep();
    ShowMessage(AmountEntryMessage(entry), message_style::kWarning, "Errore");
  }
}

void REGBIL::ScrollTo(int scroll) {
  // A typed amount belongs to the item its row showed before the view moved.
  for (int row = 1; row <= kGridRows; ++row) {
    if (fields_[row]->hasFocus() && fields_[row]->isModified()) fields_[row]->Commit();
  }
  shownScroll_ = scroll;
  RefreshRows();
}

void REGBIL::MoveFocus(int row, bool amountColumn) {
  if (amountColumn) {
    SelectAmount(row, Qt::OtherFocusReason);
  } else {
    labels_[row]->setFocus();
  }
}

void REGBIL::SelectAmount(int row, Qt::FocusReason reason) {
  fields_[row]->setFocus(reason);
  // When the view scrolled under a focus that stayed in its row, no focus
  // event selects the new item's amount: select it here, so typing replaces it.
  if (!fields_[row]->isReadOnly()) fields_[row]->selectAll();
}

bool REGBIL::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    // The wheel anywhere over the grid moves it, as over its scroll bar.
    QCoreApplication::sendEvent(scroll_, event);
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  for (int row = 1; row <= kGridRows; ++row) {
    const bool amountColumn = watched == fields_[row];
    if (!amountColumn && watched != labels_[row]) continue;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      return amountColumn && TabFrom(row, key == Qt::Key_Tab);
    }
    if (key != Qt::Key_Down && key != Qt::Key_Up) break;
    if (amountColumn && !fields_[row]->isReadOnly()) fields_[row]->Commit();
    const GridPosition to =
        key == Qt::Key_Down ? MoveDown({shownScroll_, row}) : MoveUp({shownScroll_, row});
    if (to.scroll != shownScroll_) scroll_->setValue(to.scroll);
    MoveFocus(to.row, amountColumn);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool REGBIL::TabFrom(int row, bool forward) {
  if (!fields_[row]->Commit()) return true;  // the refused text stays to be mended
  const int item = NextEntryItem(ItemOfRow(row), forward);
  if (item == 0) return false;  // past the first or last amount: on to the other controls
  const GridPosition to = ShowItem(shownScroll_, item);
  if (to.scroll != shownScroll_) scroll_->setValue(to.scroll);
  SelectAmount(to.row, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void REGBIL::wheelEvent(QWheelEvent* event) { QCoreApplication::sendEvent(scroll_, event); }

void REGBIL::Store() {
  const std::string year = years_->currentText().toStdString();
  if (!year.empty() && !ConfirmSheetThatDoesNotSquare(amounts_)) return;
  if (!StoreBalance(year, amounts_)) return;
  amounts_ = {};
  scroll_->setValue(kFirstScroll);
  RefreshRows();
  FillYearList();
}

}  // namespace quarvel
