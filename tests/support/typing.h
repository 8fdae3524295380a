#pragma once

#include <QLineEdit>
#include <QTest>

namespace quarvel::testing {

// Types into a field as a user does: its whole content replaced by `text`,
// key by key, so that the field knows the text was typed.
inline void TypeInto(QLineEdit* field, const QString& text) {
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

}  // namespace quarvel::testing
