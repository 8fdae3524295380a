#include "store/ui/company_fields.h"

#include <QDate>
#include <QIntValidator>

#include "common/ui/form.h"
#include "store/company_register.h"

namespace quarvel {
namespace {

// The other register fields are free texts kept to a sensible length.
constexpr int kTextLength = 60;

}  // namespace

CompanyFields AddCompanyFields(QGridLayout* layout, bool withYear) {
  CompanyFields fields;
  fields.name =
      AddLabelledField(layout, "TEXT1", "Intestazione:", static_cast<int>(kCompanyNameLength));
  fields.address = AddLabelledField(layout, "Text2", "Indirizzo:", kTextLength);
  fields.city = AddLabelledField(layout, "Text3", "Città:", kTextLength);
  fields.vatNumber = AddLabelledField(layout, "Text4", "Partita iva:", kTextLength);
  if (withYear) {
    fields.year = AddLabelledField(layout, "Text6", "Anno contabile:", 4);
    fields.year->setValidator(new QIntValidator(0, 9999, fields.year));
    fields.year->setMaximumWidth(80);
    fields.year->setText(QString::number(QDate::currentDate().year()));
  }
  fields.sector = AddLabelledField(layout, "text7", "Settore attività:", kTextLength);
  fields.phone = AddLabelledField(layout, "text8", "Telefono:", kTextLength);
  return fields;
}

}  // namespace quarvel
