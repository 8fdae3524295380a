#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

namespace quarvel::testing {

// The control of a screen by its name; a test that asks for one the screen
// lacks fails there, saying which.
template <typename T>
T* Find(QWidget* screen, const QString& name) {
  T* found = screen->findChild<T*>(name);
  EXPECT_NE(found, nullptr) << name.toStdString();
  return found;
}

}  // namespace quarvel::testing
