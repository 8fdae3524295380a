#pragma once

#include <QLineEdit>

namespace quarvel {

// A password entry: fixed-pitch, "*" per character, at most 15 characters,
// and only characters the stored form can hold.
QLineEdit* MakePasswordField(const QString& name, QWidget* parent);

}  // namespace quarvel
