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
  // One "*" for each character typed, whatever the desktop's style draws.
  field->setStyleSheet("lineedit-password-character: 42");
  field->setMaxLength(static_cast<int>(kPasswordLength));
  field->setFont(QFont("Courier New", 10));
  field->setValidator(new ScramblableValidator(field));
  return field;
}

}  // namespace quarvel
