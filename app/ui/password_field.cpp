#include "app/ui/password_field.h"

#include <QValidator>

#include "app/password.h"

namespace quarvel {
namespace {

class ScramblableValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    return CanBeScrambled(input.toStdString()) ? Acceptable : Invalid;
  }
};

}  // namespace

QLineEdit* MakePasswordField(const QString& name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setEchoMode(QLineEdit::Password);
  field->setMaxLength(static_cast<int>(kPasswordLength));
  field->setFont(QFont("Courier New", 10));
  field->setValidator(new ScramblableValidator(field));
  return field;
}

}  // namespace quarvel
