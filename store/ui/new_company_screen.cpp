#include "store/ui/new_company_screen.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ui/screen_look.h"
#include "store/company_creation.h"
#include "store/company_register.h"

namespace quarvel {
namespace {

constexpr int kTextLength = 60;

}  // namespace

APRIAZ::APRIAZ(QWidget* parent) : QDialog(parent) {
  setObjectName("APRIAZ");
  setWindowTitle("Apertura archivi nuova azienda");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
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
  year_ = addField("Text6", "Anno contabile:", 4);
  year_->setValidator(new QIntValidator(0, 9999, year_));
  year_->setMaximumWidth(80);
  year_->setText(QString::number(QDate::currentDate().year()));
  sector_ = addField("text7", "Settore attività:", kTextLength);
  phone_ = addField("text8", "Telefono:", kTextLength);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("command1");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Annulla", this);
  cancel->setObjectName("Command2");
  connect(ok, &QPushButton::clicked, this, &APRIAZ::Create);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons, layout->rowCount(), 0, 1, 2);
  setFixedSize(sizeHint());
  CentreOnScreen(this);
}

void APRIAZ::Create() {
  const NewCompany company{name_->text().toStdString(), address_->text().toStdString(),
                           city_->text().toStdString(), vatNumber_->text().toStdString(),
                           year_->text().toStdString(), sector_->text().toStdString(),
                           phone_->text().toStdString()};
  switch (CreateCompany(company)) {
    case CompanyCreation::kCreated:
      accept();
      return;
    case CompanyCreation::kNoName:
      name_->setFocus();
      return;
    case CompanyCreation::kNoYear:
    case CompanyCreation::kYearTooEarly:
      year_->setFocus();
      return;
    case CompanyCreation::kDuplicateName:
    case CompanyCreation::kRegisterFull:
      return;
  }
}

}  // namespace quarvel
