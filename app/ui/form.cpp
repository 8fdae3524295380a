#include "app/ui/form.h"

#include <QDate>
#include <QIntValidator>
#include <QLabel>

#include "store/company_register.h"

namespace quarvel {
namespace {

// The other register fields are free texts kept to a sensible length.
constexpr int kTextLength = 60;

}  // namespace

void SetBold(QWidget* widget, bool bold) {
  QFont font = widget->font();
  font.setBold(bold);
  widget->setFont(font);
}

void Paint(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

QLabel* ResultLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setFrameShape(QFrame::StyledPanel);
  label->setAutoFillBackground(true);
  Paint(label, QPalette::Window, Qt::white);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (QPushButton* button : buttons) row->addWidget(button);
  return row;
}

QLineEdit* AddLabelledField(QGridLayout* layout, const char* name, const QString& caption,
                            int maxLength) {
  QWidget* owner = layout->parentWidget();
  const int row = layout->rowCount();
  auto* label = new QLabel(caption, owner);
  auto* field = new QLineEdit(owner);
  field->setObjectName(name);
  field->setMaxLength(maxLength);
  field->setMinimumWidth(320);
  label->setBuddy(field);
  layout->addWidget(label, row, 0);
  layout->addWidget(field, row, 1);
  return field;
}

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
