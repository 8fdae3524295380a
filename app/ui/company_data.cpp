#include "app/ui/company_data.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ui/main_window.h"
#include "app/ui/screen_look.h"
#include "store/company_register.h"

namespace quarvel {
namespace {

// The other fields are free texts kept to a sensible length.
constexpr int kTextLength = 60;

}  // namespace

REGDATI::REGDATI(MDIForm1& main) : main_(main) {
  setObjectName("REGDATI");
  setWindowTitle("Variazione dati aziendali");
  ApplyScreenBackground(this);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(20, 18, 20, 16);
  layout->setVerticalSpacing(8);
  const auto addField = [&](const char* name, const char* caption, int length) {
    const int row = layout->rowCount();
    auto* label = new QLabel(caption, this);
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setMaxLength(length);
    field->setMinimumWidth(320);
    label->setBuddy(field);
    layout->addWidget(label, row, 0);
    layout->addWidget(field, row, 1);
    return field;
  };
  name_ = addField("TEXT1", "Intestazione:", static_cast<int>(kCompanyNameLength));
  address_ = addField("Text2", "Indirizzo:", kTextLength);
  city_ = addField("Text3", "Città:", kTextLength);
  vatNumber_ = addField("Text4", "Partita iva:", kTextLength);
  sector_ = addField("text7", "Settore attività:", kTextLength);
  phone_ = addField("text8", "Telefono:", kTextLength);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("command1");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Annulla", this);
  cancel->setObjectName("Command2");
  connect(ok, &QPushButton::clicked, this, &REGDATI::Save);
  connect(cancel, &QPushButton::clicked, this, [this] { CloseScreen(this); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons, layout->rowCount(), 0, 1, 2);

  const CompanyData data = CompanyDataLoad();
  name_->setText(QString::fromStdString(data.Name));
  address_->setText(QString::fromStdString(data.Address));
  city_->setText(QString::fromStdString(data.City));
  vatNumber_->setText(QString::fromStdString(data.VatNumber));
  sector_->setText(QString::fromStdString(data.Sector));
  phone_->setText(QString::fromStdString(data.Phone));
  loadedName_ = data.Name;
}

void REGDATI::Save() {
  const CompanyData fields{name_->text().toStdString(),   address_->text().toStdString(),
                           city_->text().toStdString(),   vatNumber_->text().toStdString(),
                           sector_->text().toStdString(), phone_->text().toStdString()};
  switch (SaveCompanyData(fields, loadedName_)) {
    case CompanyDataSave::kNoName:
      name_->setFocus();
      return;
    case CompanyDataSave::kNameTaken:
      return;
    case CompanyDataSave::kSaved:
      main_.ShowCompanyName(fields.Name);
      CloseScreen(this);
      return;
  }
}

}  // namespace quarvel
