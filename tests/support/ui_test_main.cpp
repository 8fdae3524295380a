#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/ui/translations.h"
#include "common/number_format.h"

// Screen tests run on Qt's offscreen platform unless told otherwise (test
// discovery runs this binary without the test environment).
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  application.setApplicationName("Quarvel");
  quarvel::LoadQtItalianTranslations(application);
  quarvel::SetNumberSeparators(quarvel::ItalianSeparators());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
