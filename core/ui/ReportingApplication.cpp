#include "core/ui/ReportingApplication.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/ui/QtTranslations.h"
#include "core/ui/TouchStyle.h"

#include <QLoggingCategory>
#include <QMessageBox>

#include <clocale>

Q_LOGGING_CATEGORY(lcErrors, "lumba.errors")

namespace lumba {

namespace {

void showErrorBox(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("错误"), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void (*g_reporter)(const QString &) = &showErrorBox;

// Qt's own dialogs (the file dialog's list) write dates in the system
// locale, which Qt reads from the environment while the application object
// is made. For that moment the time category asks for Chinese; afterwards
// the environment is as it was, for the programs this one starts.
QByteArray g_lcTime;
bool g_hadLcTime = false;

int &withChineseDates(int &argc)
{
    g_hadLcTime = qEnvironmentVariableIsSet("LC_TIME");
    g_lcTime = qgetenv("LC_TIME");
    qputenv("LC_TIME", "zh_CN.UTF-8");
    return argc;
}

void restoreTimeCategory()
{
    if (g_hadLcTime)
        qputenv("LC_TIME", g_lcTime);
    else
        qunsetenv("LC_TIME");
    std::setlocale(LC_ALL, "");
}

} // namespace

ReportingApplication::ReportingApplication(int &argc, char **argv) : QApplication(withChineseDates(argc), argv)
{
    restoreTimeCategory();
    installQtTranslations(*this);
    applyTouchStyle(*this);
}

void ReportingApplication::setReporter(void (*reporter)(const QString &))
{
    g_reporter = reporter ? reporter : &showErrorBox;
}

void ReportingApplication::report(const QString &message)
{
    qCWarning(lcErrors) << "unhandled error:" << message;
    g_reporter(message);
}

bool ReportingApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        // The operator sees a fixed text; the driver's text and the
        // statement go to the program's log.
        logDbError(QStringLiteral("event handler"), e);
        report(QStringLiteral("数据库操作失败!"));
    } catch (const std::exception &e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("未知错误"));
    }
    return false;
}

} // namespace lumba
