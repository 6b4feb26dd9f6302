// The takings reports on a year of settled bills: 200,000 bills, 1,000,000
// lines, their payment rows and hands over four cashier shifts. The range
// report of the whole year, the day-and-month report of its last day and
// the comparison of its last month, each against one aggregate query
// written by hand over the same lines (the sums per shift and category)
// on a bare connection; and the statements each report runs for a day, a
// month and the year, which must not grow with the range.
#include "bench/BenchCommon.h"
#include "bench/TakingsYear.h"
#include "checkout/TakingsReports.h"
#include "core/Schema.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::checkout;

namespace {

// The aggregate the reports are weighed against: the lines' sums per
// shift and category over a range, read to the end.
const QString kLineSums = QStringLiteral(
    "SELECT RiceMarketName, DishTypeSN, SUM(Number * Price) FROM CY_BuyDish "
    "WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND isCancel = 'n' AND isCheckOut = 'y' AND isItemOfSet = 'n' "
    "GROUP BY RiceMarketName, DishTypeSN");

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Takings: a year of 200,000 settled bills and 1,000,000 lines over four shifts; each report against "
                "one aggregate of the same lines by hand; statements for a day, a month and the year\n");
    for (DbDriver driver : benchDrivers()) {
        auto t = freshDb(driver);
        auto db = t->connect();
        applySchemas(*db, test::TestDb::storeSchemas() + test::TestDb::headOfficeSchemas());
        test::buildSampleStore(*db);
        note(QStringLiteral("%1: filling a year ... (%2 ms)")
                 .arg(driverName(driver))
                 .arg(timeMs([&] { fillTakingsYear(*db); }), 0, 'f', 0));
        BareConnection bare(t->params());
        const TakingsSettings settings = readTakingsSettings(*db);
        const QString yearStart = QStringLiteral("2023-01-01");
        const QString monthStart = QStringLiteral("2023-12-01");
        const QString lastDay = QStringLiteral("2023-12-31");

        qint64 statements = 0;
        int rows = 0;
        Pair p = measurePair(
            3,
            [&] {
                db->resetCounts();
                rows = int(BuildDayChargeReport(*db, settings, QStringLiteral("0"), yearStart, lastDay).rows.size());
                statements = db->statementCount();
            },
            [&] { readAllRows(bare.db(), kLineSums, {yearStart, lastDay}); });
        report(QStringLiteral("takings by shift, the year (%1 rows)").arg(rows), driver, p, 2.0,
               QStringLiteral("%1 statements").arg(statements));

        p = measurePair(
            3,
            [&] {
                db->resetCounts();
                rows = int(BuildDayMonthReport(*db, settings, QStringLiteral("0"), lastDay).rows.size());
                statements = db->statementCount();
            },
            [&] { readAllRows(bare.db(), kLineSums, {monthStart, lastDay}); });
        report(QStringLiteral("day with its month, the last day (%1 rows)").arg(rows), driver, p, 2.0,
               QStringLiteral("%1 statements").arg(statements));

        p = measurePair(
            3,
            [&] {
                db->resetCounts();
                rows = int(BuildCompareTable(*db, QDate(2023, 12, 1), QDate(2023, 12, 31)).size());
                statements = db->statementCount();
            },
            [&] { readAllRows(bare.db(), kLineSums, {monthStart, lastDay}); });
        report(QStringLiteral("day by day, the last month (%1 rows)").arg(rows), driver, p, 2.0,
               QStringLiteral("%1 statements").arg(statements));

        noteStatementsPerRange(*db, driver, QStringLiteral("takings by shift"),
                               [&](const QString &from, const QString &to) {
                                   BuildDayChargeReport(*db, settings, QStringLiteral("0"), from, to);
                               });
        noteStatementsPerRange(*db, driver, QStringLiteral("day with its month (the range's last day)"),
                               [&](const QString &, const QString &to) {
                                   BuildDayMonthReport(*db, settings, QStringLiteral("0"), to);
                               });
        noteStatementsPerRange(*db, driver, QStringLiteral("day by day"),
                               [&](const QString &from, const QString &to) {
                                   BuildCompareTable(*db, QDate::fromString(from, Qt::ISODate),
                                                     QDate::fromString(to, Qt::ISODate));
                               });
        noteStatementsPerRange(*db, driver, QStringLiteral("footer"),
                               [&](const QString &from, const QString &to) {
                                   BuildFootMemo(*db, db.get(), {QStringLiteral("01"), from, to, true});
                               });
    }
    return exitCode();
}
