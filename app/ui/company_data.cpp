#include "app/ui/company_data.h"

#include "app/ui/main_window.h"
#include "common/ui/form.h"
#include "common/ui/screen_look.h"
#include "store/company_register.h"

namespace quarvel {

REGDATI::REGDATI(MDIForm1& main) : main_(main) {
  setObjectName("REGDATI");
  setWindowTitle("Variazione dati aziendali");
  ApplyScreenBackground(this);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(20, 18, 20, 16);
  layout->setVerticalSpacing(8);
  fields_ = AddCompanyFields(layout, false);
  QPushButton* ok = MakeButton(this, "command1", "OK");
  ok->setDefault(true);
  QPushButton* cancel = MakeButton(this, "Command2", "&Annulla");
  connect(ok, &QPushButton::clicked, this, &REGDATI::Save);
  connect(cancel, &QPushButton::clicked, this, [this] { CloseScreen(this); });
  layout->addLayout(ButtonRow({ok, cancel}), layout->rowCount(), 0, 1, 2);

  const CompanyData data = CompanyDataLoad();
  fields_.name->setText(QString::fromStdString(data.Name));
  fields_.address->setText(QString::fromStdString(data.Address));
  fields_.city->setText(QString::fromStdString(data.City));
  fields_.vatNumber->setText(QString::fromStdString(data.VatNumber));
  fields_.sector->setText(QString::fromStdString(data.Sector));
  fields_.phone->setText(QString::fromStdString(data.Phone));
  loadedName_ = data.Name;
}

void REGDATI::Save() {
  const CompanyData data{
      fields_.name->text().toStdString(),   fields_.address->text().toStdString(),
      fields_.city->text().toStdString(),   fields_.vatNumber->text().toStdString(),
      fields_.sector->text().toStdString(), fields_.phone->text().toStdString()};
  switch (SaveCompanyData(data, loadedName_)) {
    case CompanyDataSave::kNoName:
      fields_.name->setFocus();
      return;
    case CompanyDataSave::kNameTaken:
    case CompanyDataSave::kNotSaved:
      return;
    case CompanyDataSave::kSaved:
      main_.ShowCompanyName(data.Name);
      CloseScreen(this);
      return;
  }
}

}  // namespace quarvel
