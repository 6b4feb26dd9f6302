#include "core/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcTranslations, "lumba.translations")

namespace lumba {

namespace {

// Qt 6 names the kinds of files (a folder, "txt 文件") under a context of
// its own that the Chinese catalogue does not hold yet; the same texts are
// translated under the file dialog's context, so they are looked up there.
class FileKindTexts final : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        const QString text = QCoreApplication::translate("QFileDialog", sourceText, disambiguation, n);
        return text == QLatin1String(sourceText) ? QString() : text;
    }
};

} // namespace

bool installQtTranslations(QCoreApplication &app)
{
    // Qt's own texts that follow the locale rather than a catalogue (the
    // kinds of files in the file dialog) read in Chinese.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // The meta catalogue pulls in qtbase, qtmultimedia and the other modules' files.
    auto *translator = new QTranslator(&app);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qt_zh_CN"), dir)) {
        qCWarning(lcTranslations) << "Qt's Chinese translations are missing in" << dir;
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    QCoreApplication::installTranslator(new FileKindTexts(&app));
    return true;
}

} // namespace lumba
