#include "common/ui/numeric_field.h"

#include <QKeyEvent>

#include "common/number_format.h"
#include "common/number_parse.h"
#include "common/platform.h"

namespace quarvel {

NumericField::NumericField(const QString& name, int decimals, bool groupThousands, QWidget* parent)
    : QLineEdit(parent), decimals_(decimals), groupThousands_(groupThousands) {
  setObjectName(name);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setMaxLength(24);
  setText(Formatted());
}

void NumericField::SetValue(FixedPoint4 value) {
  value_ = value;
  setText(Formatted());
}

QString NumericField::Formatted() const {
  return QString::fromStdString(FormatFixed(value_, decimals_, groupThousands_));
}

bool NumericField::Commit() {
  const NumberInput input = ParseNumber(text().toStdString());
  if (input.error == NumberInputError::kEmpty) {
    SetValue(FixedPoint4());
  } else if (input.value) {
    SetValue(*input.value);
  } else {
    Beep();
    ShowMessage(NumberInputMessage(input.error), message_style::kWarning, "Errore");
    setText(Formatted());
    return false;
  }
  emit ValueCommitted();
  return true;
}

void NumericField::keyPressEvent(QKeyEvent* event) {
  const bool keypadDecimal = (event->modifiers() & Qt::KeypadModifier) &&
                             (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
  if (keypadDecimal) {
    insert(QString::fromStdString(CurrentNumberSeparators().decimal));
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void NumericField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
    Commit();
  }
}

}  // namespace quarvel
