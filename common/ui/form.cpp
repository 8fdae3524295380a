#include "common/ui/form.h"

#include <QLabel>

namespace quarvel {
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

}  // namespace quarvel
