#pragma once

#include <QLineEdit>

#include "common/fixed_point4.h"

namespace quarvel {

// A numeric entry field: shows its value with the locale's separators and
// keeps that value exactly; only what the user typed is read back, when the
// field loses the focus (an unreadable text is refused with a message and
// the field keeps its value). Entering it by any key selects its content, so
// typing replaces it, and shows all the decimals the value has while it is
// edited; the keypad's decimal key types the decimal comma. It is wide
// enough for the largest value the archives keep, formatted.
class NumericField : public QLineEdit {
  Q_OBJECT

 public:
  NumericField(const QString& name, int decimals, bool groupThousands, QWidget* parent);

  FixedPoint4 Value() const { return value_; }
  void SetValue(FixedPoint4 value);
  // Takes what the user typed as the value now (nothing typed: the value
  // stays as it was given); false (and a message) when it cannot be read.
  bool Commit();

 signals:
  void ValueCommitted();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QString Formatted(FixedPoint4 value) const;
  QString Exact(FixedPoint4 value) const;

  int decimals_;
  bool groupThousands_;
  FixedPoint4 value_;
};

}  // namespace quarvel
