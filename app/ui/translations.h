#pragma once

class QCoreApplication;

namespace quarvel {

// Loads Qt's own Italian translations, so that standard dialogs, buttons and
// the context menus of text fields speak the program's language whatever
// the system's. False when they are not installed.
bool LoadQtItalianTranslations(QCoreApplication& application);

}  // namespace quarvel
