#pragma once

#include <QApplication>

namespace lumba {

// The application object of the programs. An error that escapes an event
// handler (a database error, a malformed time) is shown in an error box
// and the program keeps running, instead of ending it. Qt's own texts are
// shown in Chinese (installQtTranslations).
class ReportingApplication : public QApplication
{
public:
    ReportingApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // How the error is shown; tests replace it to record instead of showing.
    static void setReporter(void (*reporter)(const QString &message));
    static void report(const QString &message);
};

} // namespace lumba
