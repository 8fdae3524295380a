#include "balance/ui/balance_deletion_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "balance/balance_deletion.h"
#include "common/ui/form.h"
#include "common/ui/screen_look.h"

namespace quarvel {

ANNBIL::ANNBIL(QWidget* parent) : QDialog(parent) {
  setObjectName("ANNBIL");
  setWindowTitle("Cancellazione bilancio");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ApplyScreenBackground(this);

  years_ = new QComboBox(this);
  years_->setObjectName("Combo1");
  years_->setMinimumWidth(120);
  QPushButton* erase = MakeButton(this, "command1", "&Elimina");
  QPushButton* cancel = MakeButton(this, "Command2", "&Annulla");
  cancel->setDefault(true);
  connect(erase, &QPushButton::clicked, this, [this] {
    if (DeleteYear(years_->currentText().toStdString(),
                   static_cast<std::size_t>(years_->count()))) {
      FillYears();
    }
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(24, 20, 24, 18);
  layout->addWidget(new QLabel("Anno", this), 0, 0);
  layout->addWidget(years_, 0, 1);
  QHBoxLayout* buttons = ButtonRow({erase, cancel});
  layout->addLayout(buttons, 1, 0, 1, 2);
  setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
  CentreOnScreen(this);
  FillYears();
}

void ANNBIL::FillYears() {
  years_->clear();
  for (const std::string& year : DeletableYears()) years_->addItem(QString::fromStdString(year));
  years_->setCurrentIndex(-1);
}

}  // namespace quarvel
