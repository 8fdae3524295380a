#pragma once

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <initializer_list>

namespace quarvel {

// The pieces most screens are built from.

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);

void SetBold(QWidget* widget, bool bold);
// One colour of a widget's palette: a field's base, a label's window.
void Paint(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// A label that shows a result: framed, white unless painted otherwise.
QLabel* ResultLabel(const QString& name, QWidget* parent);

// The buttons in a row at the right, in the order given.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);

// A caption and its text field on the next row of a two-column grid.
QLineEdit* AddLabelledField(QGridLayout* layout, const char* name, const QString& caption,
                            int maxLength);

}  // namespace quarvel
