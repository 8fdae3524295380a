#include "balance/ui/balance_entry_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/ui/form.h"
#include "app/ui/screen_look.h"
#include "common/platform.h"
#include "common/ui/numeric_field.h"

namespace quarvel {
namespace {

const QColor kReadOnlyAmount(240, 240, 240);
const QColor kEditableAmount(255, 255, 255);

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
    fields_[row] = new NumericField(QString("importo_%1").arg(row), 2, true, this);
    fields_[row]->setFixedWidth(150);
    for (QWidget* field : std::initializer_list<QWidget*>{labels_[row], fields_[row]}) {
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
  connect(scroll_, &QScrollBar::valueChanged, this, &REGBIL::ScrollTo);
  grid->addWidget(scroll_, 1, 3, kGridRows, 1);

  QPushButton* store = MakeButton(this, "command1", "&Registra");
  QPushButton* cancel = MakeButton(this, "command2", "&Annulla");
  connect(store, &QPushButton::clicked, this, &REGBIL::Store);
  connect(cancel, &QPushButton::clicked, this, [this] { CloseScreen(this); });
  QHBoxLayout* buttons = ButtonRow({store, cancel});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->addLayout(top);
  layout->addLayout(grid);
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
  QWidget* target = amountColumn ? static_cast<QWidget*>(fields_[row]) : labels_[row];
  target->setFocus();
}

bool REGBIL::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Down && key != Qt::Key_Up) return QWidget::eventFilter(watched, event);
  for (int row = 1; row <= kGridRows; ++row) {
    const bool amountColumn = watched == fields_[row];
    if (!amountColumn && watched != labels_[row]) continue;
    if (amountColumn && !fields_[row]->isReadOnly()) fields_[row]->Commit();
    const GridPosition to =
        key == Qt::Key_Down ? MoveDown({shownScroll_, row}) : MoveUp({shownScroll_, row});
    if (to.scroll != shownScroll_) scroll_->setValue(to.scroll);
    MoveFocus(to.row, amountColumn);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void REGBIL::Store() {
  if (!StoreBalance(years_->currentText().toStdString(), amounts_)) return;
  amounts_ = {};
  scroll_->setValue(kFirstScroll);
  RefreshRows();
  FillYearList();
}

}  // namespace quarvel
