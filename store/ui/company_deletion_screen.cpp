#include "store/ui/company_deletion_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/ui/form.h"
#include "common/ui/screen_look.h"
#include "store/company_deletion.h"

namespace quarvel {

cancella::cancella(QWidget* parent) : QDialog(parent) {
  setObjectName("cancella");
  setWindowTitle("Cancellazione archivi");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ApplyScreenBackground(this);

  names_ = new QComboBox(this);
  names_->setObjectName("Combo1");
  names_->setMinimumWidth(340);
  QPushButton* ok = MakeButton(this, "command1", "OK");
  QPushButton* cancel = MakeButton(this, "Command2", "&Annulla");
  cancel->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] {
    if (DeleteCompany(names_->currentText().toStdString())) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(24, 20, 24, 18);
  layout->addWidget(new QLabel("Azienda", this), 0, 0);
  layout->addWidget(names_, 0, 1);
  QHBoxLayout* buttons = ButtonRow({ok, cancel});
  layout->addLayout(buttons, 1, 0, 1, 2);
  setFixedSize(sizeHint());
  CentreOnScreen(this);

  for (const std::string& name : DeletableCompanyNames()) {
    names_->addItem(QString::fromStdString(name));
  }
  names_->setCurrentIndex(-1);
}

}  // namespace quarvel
