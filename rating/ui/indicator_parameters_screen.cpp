#include "rating/ui/indicator_parameters_screen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/number_format.h"
#include "common/ui/form.h"
#include "common/ui/numeric_field.h"
#include "common/ui/screen_look.h"

namespace quarvel {
namespace {

constexpr int kWidthTwips = 12300;
const QColor kEnabledField(255, 255, 255);
const QColor kDisabledField(224, 224, 224);

QLabel* Heading(const char* text, QWidget* parent) {
  auto* heading = new QLabel(text, parent);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  return heading;
}

void Paint(QWidget* field, bool enabled) {
  field->setEnabled(enabled);
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, enabled ? kEnabledField : kDisabledField);
  field->setPalette(palette);
}

}  // namespace

REGIND::REGIND() {
  setObjectName("REGIND");
  setWindowTitle("Indicatori di bilancio");
  ApplyScreenBackground(this);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(4);
  grid->addWidget(Heading("Indicatore", this), 0, 0);
  grid->addWidget(Heading("Descrizione", this), 0, 1);
  grid->addWidget(Heading("Valore standard", this), 0, 2);
  grid->addWidget(Heading("Coeff. ponderaz.", this), 0, 3);
  for (int i = 1; i <= kIndicatorCount; ++i) {
    auto* formula = new QLabel(this);
    formula->setObjectName(QString("Label2_%1").arg(i));
    formula->setWordWrap(true);
    auto* description = new QLabel(this);
    description->setObjectName(QString("Label3_%1").arg(i));
    description->setWordWrap(true);
    QFont small = description->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    description->setFont(small);
    values_[i] = new NumericField(QString("valore_%1").arg(i), 4, false, this);
    weights_[i] = new NumericField(QString("coeff_%1").arg(i), 4, false, this);
    included_[i] = new QCheckBox(this);
    included_[i]->setObjectName(QString("check1_%1").arg(i));
    // Wide enough that no text takes more than two lines: the fifteen rows
    // then fit a laptop's screen.
    formula->setMinimumWidth(290);
    description->setMinimumWidth(410);
    grid->addWidget(formula, i, 0);
    grid->addWidget(description, i, 1);
    grid->addWidget(values_[i], i, 2);
    grid->addWidget(weights_[i], i, 3);
    grid->addWidget(included_[i], i, 4);
    connect(included_[i], &QCheckBox::toggled, this, [this, i](bool ticked) {
      ShowRow(i, RowAfterTick(stored_, i, ticked));
      ShowWeightSum();
    });
    connect(weights_[i], &NumericField::ValueCommitted, this, &REGIND::ShowWeightSum);
  }
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 4);

  weightSum_ = new QLabel(this);
  weightSum_->setObjectName("Label10");
  weightSum_->setFont(QFont("Courier New", 11, QFont::Bold));
  QPushButton* store = MakeButton(this, "command1", "&Registra");
  QPushButton* cancel = MakeButton(this, "command2", "&Annulla");
  connect(store, &QPushButton::clicked, this, &REGIND::Store);
  connect(cancel, &QPushButton::clicked, this, [this] { CloseScreen(this); });
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel("Somma coefficienti:", this));
  bottom->addWidget(weightSum_);
  bottom->addStretch();
  bottom->addWidget(store);
  bottom->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->addLayout(grid);
  layout->addLayout(bottom);
  setMinimumWidth(TwipsToPixels(this, kWidthTwips));

  LoadIndicatorSet(stored_);
  const IndicatorRows rows = RowsOf(stored_);
  for (int i = 1; i <= kIndicatorCount; ++i) {
    findChild<QLabel*>(QString("Label2_%1").arg(i))
        ->setText(QString::fromStdString(stored_.FormulaText[i]));
    findChild<QLabel*>(QString("Label3_%1").arg(i))
        ->setText(QString::fromStdString(stored_.Description[i]));
    const QSignalBlocker quiet(included_[i]);
    included_[i]->setChecked(rows[i].included);
    ShowRow(i, rows[i]);
  }
  ShowWeightSum();
}

void REGIND::ShowRow(int index, const IndicatorRow& row) {
  values_[index]->SetValue(row.standardValue);
  weights_[index]->SetValue(row.weight);
  Paint(values_[index], row.included);
  Paint(weights_[index], row.included);
}

IndicatorRows REGIND::Rows() const {
  IndicatorRows rows;
  for (int i = 1; i <= kIndicatorCount; ++i) {
    rows[i] = {values_[i]->Value(), weights_[i]->Value(), included_[i]->isChecked()};
  }
  return rows;
}

void REGIND::ShowWeightSum() {
  weightSum_->setText(QString::fromStdString(FormatIndicator(WeightSum(Rows()))));
}

void REGIND::Store() {
  ShowWeightSum();
  if (StoreIndicatorSet(Rows())) CloseScreen(this);
}

}  // namespace quarvel
