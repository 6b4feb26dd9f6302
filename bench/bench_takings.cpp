// The takings reports on a year of settled bills: 200,000 bills, 1,000,000
// lines, their payment rows and hands over four cashier shifts. The range
// report of the whole year, the day-and-month report of its last day and
// the comparison of its last month, each against one aggregate query
// written by hand over the same lines (the sums per shift and category)
// on a bare connection; and the statements each report runs for a day, a
// month and the year, which must not grow with the range.
#include "bench/BenchCommon.h"
#include "checkout/TakingsReports.h"
#include "core/Schema.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::checkout;

namespace {

constexpr int kBills = 200000;
constexpr int kLinesPerBill = 5;

// Rows 0..n-1 as a table "s" with the column g.
QString series(bool pg, int n)
{
    return pg ? QStringLiteral("generate_series(0, %1) AS s(g)").arg(n - 1)
              : QStringLiteral("(WITH RECURSIVE s(g) AS (SELECT 0 UNION ALL SELECT g + 1 FROM s WHERE g < %1) SELECT g FROM s) s")
                    .arg(n - 1);
}

// The business date of bill number b (an SQL expression): the bills
// spread over the 365 days of 2023.
QString dateOf(bool pg, const QString &b)
{
    return pg ? QStringLiteral("to_char(DATE '2023-01-01' + CAST((%1) % 365 AS INTEGER), 'YYYY-MM-DD')").arg(b)
              : QStringLiteral("date('2023-01-01', '+' || ((%1) % 365) || ' days')").arg(b);
}

QString shiftOf(const QString &b)
{
    return QStringLiteral("CASE (%1) % 4 WHEN 0 THEN '早班' WHEN 1 THEN '中班' WHEN 2 THEN '晚班' ELSE '夜班' END").arg(b);
}

void fill(Db &db)
{
    const bool pg = db.isPostgres();
    Db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO Sys_BanCi (BanCiID, BanCiName, StartTime, EndTime, MokuanID, HotelID, ShowOrder) "
                           "VALUES ('BENCH4', '夜班', '02:00', '06:00', 'SN', '01', 4)"));
    db.exec(QStringLiteral("INSERT INTO CY_DishType (DishTypeSN, DishTypeName, ShowOrder) VALUES "
                           "('C0', '足疗类', 1), ('C1', '洗浴类', 2), ('C2', '按摩类', 3), ('C3', '美容类', 4), "
                           "('C4', '健身类', 5), ('C5', '餐饮类', 6)"));
    const QString s = series(pg, kBills);
    db.exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, HotelID, CheckoutDate, RiceMarketName, isCheckOut, "
                           "SumMoney, RealMoney, AgioMoney, AgioZsSumMoney, WaiterFeeMoney, ServerMoney, DepositaMoney, "
                           "InvoiceMoney) "
                           "SELECT 'SN' || CAST(g AS TEXT), 'KP' || CAST(g AS TEXT), '01', %1, %2, 'y', "
                           "300, 280, 20, 20, g % 3, 5, 0, 100 FROM %3")
                .arg(dateOf(pg, QStringLiteral("g")), shiftOf(QStringLiteral("g")), s));
    db.exec(QStringLiteral("INSERT INTO CY_CheckOutDetail (HotelID, CKSN, CheckTypeID, CheckTypeName, RealMoney, CheckDate, "
                           "RiceMarketName) "
                           "SELECT '01', 'SN' || CAST(g AS TEXT), CASE g % 3 WHEN 0 THEN 'IdCard' ELSE 'XianJin' END, "
                           "'', 280, %1, %2 FROM %3")
                .arg(dateOf(pg, QStringLiteral("g")), shiftOf(QStringLiteral("g")), s));
    db.exec(QStringLiteral("INSERT INTO CY_OpenDisk (YKSN, KTSN, HotelID, Status, isCancel, isCheckout, PersonNum, "
                           "CheckoutDate, RiceMarketName) "
                           "SELECT 'KP' || CAST(g AS TEXT), 'KP' || CAST(g AS TEXT), '01', '4', 'n', 'y', 1 + g % 3, %1, %2 "
                           "FROM %3")
                .arg(dateOf(pg, QStringLiteral("g")), shiftOf(QStringLiteral("g")), s));
    const QString bill = QStringLiteral("g / %1").arg(kLinesPerBill);
    db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, DishSN, DishName, DishTypeSN, DishTypeFlag, "
                           "Number, GiveNumber, Price, AgioRate, isCancel, isCheckOut, isItemOfSet, CheckoutDate, "
                           "RiceMarketName) "
                           "SELECT 'L' || CAST(g AS TEXT), 'KP' || CAST(%1 AS TEXT), 'KP' || CAST(%1 AS TEXT), 'D', 'D', "
                           "'C' || CAST(g % 6 AS TEXT), 'NOR', 1 + g % 3, 0, 38 + (g % 5) * 10, 1, 'n', 'y', 'n', %2, %3 "
                           "FROM %4")
                .arg(bill, dateOf(pg, bill), shiftOf(bill), series(pg, kBills * kLinesPerBill)));
    tx.commit();
    db.exec(QStringLiteral("ANALYZE"));
}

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
                 .arg(timeMs([&] { fill(*db); }), 0, 'f', 0));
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

        // Statements for a day, a month and the year: the same for each report.
        const QList<QPair<QString, QString>> ranges{{lastDay, lastDay}, {monthStart, lastDay}, {yearStart, lastDay}};
        const auto counted = [&](const std::function<void(const QString &, const QString &)> &build) {
            QList<qint64> counts;
            for (const auto &[from, to] : ranges) {
                db->resetCounts();
                build(from, to);
                counts << db->statementCount();
            }
            return counts;
        };
        const auto line = [&](const QString &what, const QList<qint64> &c) {
            noteGoal(QStringLiteral("%1: %2, statements for a day / a month / the year: %3 / %4 / %5")
                         .arg(driverName(driver), what)
                         .arg(c[0])
                         .arg(c[1])
                         .arg(c[2]),
                     c[0] == c[1] && c[1] == c[2]);
        };
        line(QStringLiteral("takings by shift"), counted([&](const QString &from, const QString &to) {
                 BuildDayChargeReport(*db, settings, QStringLiteral("0"), from, to);
             }));
        line(QStringLiteral("day with its month (the range's last day)"), counted([&](const QString &, const QString &to) {
                 BuildDayMonthReport(*db, settings, QStringLiteral("0"), to);
             }));
        line(QStringLiteral("day by day"), counted([&](const QString &from, const QString &to) {
                 BuildCompareTable(*db, QDate::fromString(from, Qt::ISODate), QDate::fromString(to, Qt::ISODate));
             }));
        line(QStringLiteral("footer"), counted([&](const QString &from, const QString &to) {
                 BuildFootMemo(*db, db.get(), {QStringLiteral("01"), from, to, true});
             }));
    }
    return exitCode();
}
