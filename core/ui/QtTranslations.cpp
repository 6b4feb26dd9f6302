#include "core/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcTranslations, "lumba.translations")

namespace lumba {

bool installQtTranslations(QCoreApplication &app)
{
    // The meta catalogue pulls in qtbase, qtmultimedia and the other modules' files.
    auto *translator = new QTranslator(&app);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qt_zh_CN"), dir)) {
        qCWarning(lcTranslations) << "Qt's Chinese translations are missing in" << dir;
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace lumba
