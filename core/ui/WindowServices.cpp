/*
 * Applies per-window look and input settings: a skin style sheet read from a file, the operator's
 * input method spread over child controls by their class name, and the default printer name
 * through the optional print module.
 */
#include "core/ui/WindowServices.h"
#include "core/Environment.h"
#include "core/ui/reports/Printing.h"

#include <QFile>
#include <QWidget>

namespace lumba {

bool applySkin(QWidget *window, const QString &styleName)
{
    const QString name = styleName.trimmed();
    if (name.isEmpty()) {
        // Clearing the sheet on both failures drops a skin applied earlier, so switching to a
        // missing style does not keep the old look.
        window->setStyleSheet(QString());
        return false;
    }
    // The name is trimmed first, so " Blue " and "Blue" name the same file.
    QFile f(SkinFilePath(name));
    if (!f.open(QIODevice::ReadOnly)) {
        window->setStyleSheet(QString());
        return false;
    }
    window->setStyleSheet(QString::fromUtf8(f.readAll()));
    return true;
}

void ApplyOperatorIme(QWidget *window, const QString &imeName)
{
    const QString ime = imeName.trimmed();
    // A null window also returns at once.
    if (ime.isEmpty() || !window)
        return;
    static const QStringList textEditors = {QStringLiteral("QLineEdit"), QStringLiteral("QTextEdit"),
                                            QStringLiteral("QPlainTextEdit")};
    static const QStringList noIme = {
        QStringLiteral("QTableView"), QStringLiteral("QTableWidget"), QStringLiteral("TCodeEdMlt"),
        QStringLiteral("QListView"), QStringLiteral("QListWidget"), QStringLiteral("QDateEdit"),
        QStringLiteral("QDateTimeEdit"), QStringLiteral("QTimeEdit"), QStringLiteral("QComboBox"),
        QStringLiteral("QSpinBox"), QStringLiteral("QDoubleSpinBox"), QStringLiteral("QGroupBox")};
    // findChildren searches all descendants. A class in neither list, such as QTextBrowser, keeps
    // its input-method setting untouched.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Our own classes live in a namespace; the bare class name counts.
        QString cls = QString::fromLatin1(w->metaObject()->className());
        // For example "lumba::TCodeEdMlt" becomes "TCodeEdMlt".
        if (const qsizetype sep = cls.lastIndexOf(QLatin1String("::")); sep >= 0)
            cls = cls.mid(sep + 2);
        if (textEditors.contains(cls)) {
            w->setAttribute(Qt::WA_InputMethodEnabled, true);
            w->setProperty("lumbaImeName", ime);
        } else if (noIme.contains(cls)) {
            w->setAttribute(Qt::WA_InputMethodEnabled, false);
            w->setProperty("lumbaImeName", QString());
        }
    }
}

QString GetDefaultPrinter()
{
    // Without the print module no printer can be reached: none, as on a
    // computer without a printer (a print that is tried says why it fails).
    Printing *print = printingIfLoaded();
    return print ? print->defaultPrinterName() : QString();
}

} // namespace lumba
