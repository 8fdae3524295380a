#pragma once

#include <QLineEdit>

#include "common/fixed_point4.h"

namespace quarvel {

// A numeric entry field: shows its value with the locale's separators, takes
// what was typed as its value when it loses the focus (an unreadable text is
// refused with a message and the field keeps its value), and turns the
// keypad's decimal key into the decimal comma.
class NumericField : public QLineEdit {
  Q_OBJECT

 public:
  NumericField(const QString& name, int decimals, bool groupThousands, QWidget* parent);

  FixedPoint4 Value() const { return value_; }
  void SetValue(FixedPoint4 value);
  // Takes the typed text as the value now; false (and a message) when it
  // cannot be read.
  bool Commit();

 signals:
  void ValueCommitted();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QString Formatted() const;

  int decimals_;
  bool groupThousands_;
  FixedPoint4 value_;
};

}  // namespace quarvel
