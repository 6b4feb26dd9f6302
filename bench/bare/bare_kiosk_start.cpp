// The baseline of the kiosk's start-up benchmark: a bare Qt program that
// opens the store connection the benchmark names in its environment
// (LUMBA_BARE_DRIVER, _HOST, _PORT, _USER, _PASSWORD, _NAME), reads one of
// the store's tables, shows one full-screen window and ends as soon as it
// is shown, printing its peak resident memory. It links Qt's widgets and
// SQL only.
#include "core/ProcessMemory.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QSqlDatabase db = QSqlDatabase::addDatabase(qEnvironmentVariable("LUMBA_BARE_DRIVER"));
    db.setHostName(qEnvironmentVariable("LUMBA_BARE_HOST"));
    if (const int port = qEnvironmentVariableIntValue("LUMBA_BARE_PORT"); port > 0)
        db.setPort(port);
    db.setUserName(qEnvironmentVariable("LUMBA_BARE_USER"));
    db.setPassword(qEnvironmentVariable("LUMBA_BARE_PASSWORD"));
    db.setDatabaseName(qEnvironmentVariable("LUMBA_BARE_NAME"));
    if (!db.open()) {
        std::fprintf(stderr, "the database does not open\n");
        return 1;
    }
    // One read of a table of the store, as any program that uses the store
    // makes: SQLite reads the file and its schema only then (a bare
    // "SELECT 1" never opens the file at all), and a new PostgreSQL session
    // loads the table's catalogue entries.
    QSqlQuery(db).exec(QStringLiteral("SELECT COUNT(*) FROM Sys_Account"));
    QWidget window;
    window.showFullScreen();
    QTimer::singleShot(0, &app, [] {
        std::printf("statements 1\npeak-kib %lld\n", static_cast<long long>(lumba::peakResidentKiB()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return app.exec();
}
