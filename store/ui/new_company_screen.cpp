#include "store/ui/new_company_screen.h"

#include "common/ui/form.h"
#include "common/ui/screen_look.h"
#include "store/company_creation.h"

namespace quarvel {

APRIAZ::APRIAZ(QWidget* parent) : QDialog(parent) {
  setObjectName("APRIAZ");
  setWindowTitle("Apertura archivi nuova azienda");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ApplyScreenBackground(this);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(20, 18, 20, 16);
  layout->setVerticalSpacing(8);
  fields_ = AddCompanyFields(layout, true);
  QPushButton* ok = MakeButton(this, "command1", "OK");
  ok->setDefault(true);
  QPushButton* cancel = MakeButton(this, "Command2", "&Annulla");
  connect(ok, &QPushButton::clicked, this, &APRIAZ::Create);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(ButtonRow({ok, cancel}), layout->rowCount(), 0, 1, 2);
  setFixedSize(sizeHint());
  CentreOnScreen(this);
}

void APRIAZ::Create() {
  const NewCompany company{
      fields_.name->text().toStdString(), fields_.address->text().toStdString(),
      fields_.city->text().toStdString(), fields_.vatNumber->text().toStdString(),
      fields_.year->text().toStdString(), fields_.sector->text().toStdString(),
      fields_.phone->text().toStdString()};
  switch (CreateCompany(company)) {
    case CompanyCreation::kCreated:
      accept();
      return;
    case CompanyCreation::kNoName:
      fields_.name->setFocus();
      return;
    case CompanyCreation::kNoYear:
    case CompanyCreation::kYearTooEarly:
      fields_.year->setFocus();
      return;
    case CompanyCreation::kDuplicateName:
    case CompanyCreation::kRegisterFull:
    case CompanyCreation::kNotCreated:
      return;
  }
}

}  // namespace quarvel
