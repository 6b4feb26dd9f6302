#pragma once

// The desk the handover sheet's and the sales analyses' tests start from:
// the sample store with its sales day (addSampleSalesReports), the report
// templates beside the program, an operator logged in late on that day.
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/IniFile.h"
#include "core/Startup.h"
#include "core/reports/ReportData.h"
#include "tests/fixtures/SampleSalesReports.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <memory>

namespace lumba::test {

struct SalesReportsDesk
{
    SalesReportsDesk(const QString &employeSN, const QTime &time)
    {
        QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(testDb.dir()).filePath(QStringLiteral("ReportFile")));
        ws = std::make_unique<Workstation>(testDb);
        ws->loginAs(employeSN);
        ws->clock.set(QDateTime(QDate(2024, 3, 8), time));
        keys = addSampleSalesReports(ws->db());
    }

    // Another program on this database whose head office cannot be reached
    // (its ini names a database that is not there), the operator logged in.
    std::unique_ptr<AppContext> startWithoutHeadOffice(ScriptedPrompter &prompter, FixedClock &clock,
                                                       const QString &employeSN)
    {
        const IniFile ini(iniPath());
        if (driverUnderTest() == DbDriver::Sqlite)
            ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), testDb.dir() + QStringLiteral("/missing/dir/zd.db"));
        else
            ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), QStringLiteral("lumba_no_such_database"));
        clock.set(ws->clock.now());
        auto ctx = std::make_unique<AppContext>(prompter, clock);
        ctx->modules = testModules();
        if (runStartup(*ctx, {}) != StartupResult::Ready)
            return nullptr;
        if (const auto row = ctx->db().row(QStringLiteral("SELECT a.*, c.HotelName, c.HotelHpCode FROM Sys_Account a "
                                                          "JOIN HR_Corp c ON c.HotelID = a.HotelID WHERE a.EmployeSN = ?"),
                                           {employeSN}))
            ctx->session.setRow(*row);
        return ctx;
    }

    // A report window of this workstation, shown as its menu shows it.
    template <typename W>
    std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>(*ws->ctx);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    TestDb testDb;
    std::unique_ptr<Workstation> ws;
    SampleSalesReports keys;
};

// A text of a report's head row.
inline QString reportHeadText(const ReportData &data, const QString &name)
{
    return data.head.isEmpty() ? QString() : data.head.first().value(name).toString();
}

} // namespace lumba::test
