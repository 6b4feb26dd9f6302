#pragma once

class QCoreApplication;

namespace lumba {

// Loads Qt's own Chinese translations (qt_zh_CN: the buttons of message
// boxes, the file, print and input dialogs, the context menus of text
// fields), so that no dialog of Qt's shows English. Every program calls it
// at start-up. Returns false when the translation files are not installed
// (Debian package qt6-translations-l10n); the texts then stay English.
bool installQtTranslations(QCoreApplication &app);

} // namespace lumba
