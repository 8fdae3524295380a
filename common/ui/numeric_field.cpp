#include "common/ui/numeric_field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "common/number_format.h"
#include "common/number_parse.h"
#include "common/platform.h"

namespace quarvel {

NumericField::NumericField(const QString& name, int decimals, bool groupThousands, QWidget* parent)
    : QLineEdit(parent), decimals_(decimals), groupThousands_(groupThousands) {
  setObjectName(name);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setMaxLength(24);
  setText(Formatted(value_));
  // Room for the widest value it can show: the largest storable one,
  // negative, in bold (totals are), with all four decimals while edited.
  const QString widest =
      QString::fromStdString(FormatFixed(FixedPoint4::FromRaw(-FixedPoint4::kLargestStorableRaw),
                                         std::max(decimals_, 4), groupThousands_));
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  QStyleOptionFrame frame;
  initStyleOption(&frame);
  const QSize text(metrics.horizontalAdvance(widest + "0"), metrics.height());
  setMinimumWidth(style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, this).width());
}

void NumericField::SetValue(FixedPoint4 value) {
  value_ = value;
  setText(Formatted(value_));  // also marks the text as not typed
}

QString NumericField::Formatted(FixedPoint4 value) const {
  return QString::fromStdString(FormatFixed(value, decimals_, groupThousands_));
}

QString NumericField::Exact(FixedPoint4 value) const {
  // All four decimals, less the trailing zeros beyond the field's own.
  QString text = QString::fromStdString(FormatFixed(value, 4, groupThousands_));
  const QString decimal = QString::fromStdString(CurrentNumberSeparators().decimal);
  const int point = text.lastIndexOf(decimal);
  int keep = text.size();
  while (keep > point + decimal.size() + decimals_ && text[keep - 1] == '0') --keep;
  if (decimals_ == 0 && keep == point + decimal.size()) keep = point;
  return text.left(keep);
}

bool NumericField::Commit() {
  // Looking at a value, or moving through it, never changes it: the text
  // shown may be rounded, the value is not.
  if (!isModified()) return true;
  const NumberInput input = ParseNumber(text().toStdString());
  if (input.error == NumberInputError::kEmpty) {
    SetValue(FixedPoint4());
  } else if (input.value) {
    SetValue(*input.value);
  } else {
    Beep();
    ShowMessage(NumberInputMessage(input.error), message_style::kWarning, "Errore");
    SetValue(value_);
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

void NumericField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (isReadOnly()) return;
  // While it is edited the field shows its value exactly (a shown 1.670,63
  // may be 1.670,625), not yet typed.
  if (!isModified() && event->reason() != Qt::ActiveWindowFocusReason &&
      event->reason() != Qt::PopupFocusReason) {
    setText(Exact(value_));
  }
  // Tab selects on its own; arrows and the program's own moves do not.
  if (event->reason() != Qt::MouseFocusReason) selectAll();
}

void NumericField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
    if (Commit() && !isModified()) setText(Formatted(value_));
  }
}

}  // namespace quarvel
