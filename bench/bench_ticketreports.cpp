// The ticket and coupon analyses and the coupon list over a year of data:
// 100,000 checkout payment rows (half of them tickets and coupons), 50,000
// ticket and coupon rows of settled bills, 20,000 sale records, and coupon
// types of 1,000 and 100,000 movements. Each search (a day, a month, the
// year) and the list's load with its stock are measured against the same
// statements by hand on a bare connection, every row read. Goals: at most
// 1.5 times the bare queries, and a statement count that does not grow
// with the data.
#include "bench/BenchCommon.h"
#include "bench/TakingsYear.h"
#include "customer/CouponList.h"
#include "customer/TicketAnalyses.h"
#include "core/Schema.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::customer;

namespace {

// Payment rows; every second one is a ticket or coupon, so 50,000 match the six-kind filter.
constexpr int kPayments = 100000;
constexpr int kTicketRows = 50000;
constexpr int kSales = 20000;

// Maps g to one of the six IsSystem codes; the inserts put 'B' in front to form the type id, so g
// = 4 gives 'Q2' and 'BQ2'.
const QString kKinds = QStringLiteral("CASE g % 6 WHEN 0 THEN 'P1' WHEN 1 THEN 'P2' WHEN 2 THEN 'P3' WHEN 3 THEN 'Q1' "
                                      "WHEN 4 THEN 'Q2' ELSE 'Q3' END");

void fillYear(Db &db)
{
    const bool pg = db.isPostgres();
    // All inserts share one transaction, and ANALYZE runs only after the commit.
    Db::Transaction tx(db);
    // Six types, one of each kind, and two more coupon types for the list.
    db.exec(QStringLiteral("INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, IsSystem, SaleValue, CheckValue, isStop) VALUES "
                           "('BP1', '现金票', 'P1', 80, 100, 'n'), ('BP2', '商品票', 'P2', 60, 0, 'n'), "
                           "('BP3', '折扣票', 'P3', 30, 5, 'n'), ('BQ1', '现金券', 'Q1', 40, 50, 'n'), "
                           "('BQ2', '商品券', 'Q2', 4, 0, 'n'), ('BQ3', '折扣券', 'Q3', 1, 3, 'n'), "
                           "('BQS', '小券', 'Q1', 10, 10, 'n'), ('BQL', '大券', 'Q1', 10, 10, 'n')"));
    // Every second payment a ticket or coupon one, the others cash.
    db.exec(QStringLiteral("INSERT INTO CY_CheckOutDetail (HotelID, CKSN, CheckTypeID, CheckTypeName, RealMoney, KeyOperator, VipType, "
                           "VipPriorValue, CheckDate, RiceMarketName) "
                           "SELECT '01', 'SN' || CAST(g / 2 AS TEXT), CASE g % 2 WHEN 0 THEN 'XianJin' ELSE 'B' || %1 END, "
                           "'结算', 80, '收银员', CASE g % 2 WHEN 0 THEN '' ELSE %1 END, 1 + g % 3, %2, %3 FROM %4")
                .arg(QString(kKinds).replace(QStringLiteral("g % 6"), QStringLiteral("(g / 2) % 6")), dateOf(pg, QStringLiteral("g / 2")),
                     shiftOf(QStringLiteral("g")), series(pg, kPayments)));
    // One settled ticket or coupon row per g, with its kind from g % 6.
    db.exec(QStringLiteral("INSERT INTO CY_CheckOutTpTq (KTSN, CheckTypeID, CheckTypeName, IsSystem, VipID, VipPage, SumAgioValue, "
                           "SumCheckValue, CKSN, CheckoutDate, BanCiName, Operator, CreateDateTime) "
                           "SELECT 'KP' || CAST(g AS TEXT), 'B' || %1, '票券', %1, 'T' || CAST(g AS TEXT), 1, 20, 80, "
                           "'SN' || CAST(g AS TEXT), %2, %3, '收银员', %2 || ' 12:00' FROM %4")
                .arg(kKinds, dateOf(pg, QStringLiteral("g * 7")), shiftOf(QStringLiteral("g")), series(pg, kTicketRows)));
    // ClientID holds the kind, and InOutTypeID is TaoPiao for the P kinds (g % 6 below 3) and
    // TaoQuan for the Q kinds, the two values kSaleSql asks for.
    db.exec(QStringLiteral("INSERT INTO CW_InOutRec (BillID, SumMoney, ClientLinkValue, Operator, AuditDate, CreateDate, ClientID, "
                           "ClientName, InOutTypeID, InOutTypeName, InOutMode, AccountID, AccountName, CheckTypeID, CheckTypeName, "
                           "YSDH, Status) "
                           "SELECT 'SZ' || CAST(g AS TEXT), 80, 2, '管理员', %2, %2 || ' 10:00', %1, '票券', "
                           "CASE WHEN g % 6 < 3 THEN 'TaoPiao' ELSE 'TaoQuan' END, '销售', 'in', 'XJ01', '前台现金', "
                           "'XianJin', '现金', 'B' || %1, 'y' FROM %3")
                .arg(kKinds, dateOf(pg, QStringLiteral("g * 3")), series(pg, kSales)));
    // Each type's movements get ids of the type code plus 100000 + g, so ids do not collide within
    // a type and sort by g. The first four rows of a type (numbers 1 to 4, modes XS, BF, DJ, DJ)
    // add up to a stock of 4 under the aggregate below.
    for (const auto &[type, count] : {std::pair{QStringLiteral("BQS"), 1000}, std::pair{QStringLiteral("BQL"), 100000}})
        db.exec(QStringLiteral("INSERT INTO Tq_TaoQuan (TaoQuanID, CheckTypeID, StartDateTime, EndDateTime, Number, OpMode, Status, "
                               "Operator, CreateDateTime, HotelID, isTransfer, Memo) "
                               "SELECT '%1' || CAST(100000 + g AS TEXT), '%1', %2, %2, 1 + g % 5, "
                               "CASE g % 4 WHEN 0 THEN 'XS' WHEN 1 THEN 'BF' ELSE 'DJ' END, '0', '管理员', %2, '01', 'n', '' FROM %3")
                    .arg(type, dateOf(pg, QStringLiteral("g")), series(pg, count)));
    tx.commit();
    db.exec(QStringLiteral("ANALYZE"));
}

// Two date marks and six kind marks; the baseline binds the period followed by kSix.
const QString kPaymentSql = QStringLiteral(
    "SELECT CKSN, CheckTypeName, VipPriorValue, RealMoney, KeyOperator, CheckDate, RiceMarketName FROM CY_CheckOutDetail "
    "WHERE CheckDate >= ? AND CheckDate <= ? AND VipType IN (?, ?, ?, ?, ?, ?) ORDER BY CheckDate, CKSN, DetailID");
const QString kSaleSql = QStringLiteral(
    "SELECT BillID, ClientName, ClientLinkValue, SumMoney, CheckTypeID, CheckTypeName, AccountID, AccountName, CreateDate, Operator, "
    "ClientID, AuditDate, InOutMode, YSDH, KeMuID, KeMuName, ZhaiYaoID, ZhaiYaoName FROM CW_InOutRec WHERE AuditDate >= ? AND "
    "AuditDate <= ? AND InOutTypeID IN (?, ?) AND ClientID IN (?, ?, ?, ?, ?, ?) ORDER BY CreateDate, BillID");
// Only the three ticket kinds, bound from kSix.mid(0, 3).
const QString kSettlementSql = QStringLiteral(
    "SELECT CKSN, CheckTypeName, VipID, VipPage, SumAgioValue, SumCheckValue, CheckoutDate, BanCiName, CreateDateTime, Operator "
    "FROM CY_CheckOutTpTq WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND IsSystem IN (?, ?, ?) "
    "ORDER BY CheckoutDate, CreateDateTime, CKSN, TpTqID");
const QVariantList kSix{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"),
                        QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3")};

void run(DbDriver driver)
{
    auto t = freshDb(driver);
    auto conn = t->connect();
    Db &db = *conn;
    applySchemas(db, test::TestDb::storeSchemas() + test::TestDb::headOfficeSchemas());
    test::buildSampleStore(db);
    note(QStringLiteral("%1: filling a year ... (%2 ms)").arg(driverName(driver)).arg(timeMs([&] { fillYear(db); }), 0, 'f', 0));
    BareConnection bareDb(db.params());
    QSqlDatabase h = bareDb.db();
    // The last day, the last month and the whole of 2023.
    const QList<QPair<QString, QString>> ranges{{QStringLiteral("2023-12-31"), QStringLiteral("2023-12-31")},
                                                {QStringLiteral("2023-12-01"), QStringLiteral("2023-12-31")},
                                                {QStringLiteral("2023-01-01"), QStringLiteral("2023-12-31")}};
    const QStringList rangeNames{QStringLiteral("a day"), QStringLiteral("a month"), QStringLiteral("the year")};
    TicketAnalyses analyses(db);
    for (int i = 0; i < ranges.size(); ++i) {
        const QDate from = QDate::fromString(ranges[i].first, Qt::ISODate);
        const QDate to = QDate::fromString(ranges[i].second, Qt::ISODate);
        const QVariantList period{ranges[i].first, ranges[i].second};
        // The year gets fewer rounds than the day and the month.
        const int rounds = i == 2 ? 3 : 10;
        qint64 statements = 0;
        qsizetype rows = 0;
        Pair p = measurePair(
            rounds,
            [&] {
                db.resetCounts();
                rows = analyses.consumption({from, to, {}, {}}).size();
                statements = db.statementCount();
            },
            [&] { readAllRows(h, kPaymentSql, period + kSix); });
        report(QStringLiteral("consumption analysis, %1 (%2 rows)").arg(rangeNames[i]).arg(rows), driver, p, 1.5,
               QString::number(statements));
        p = measurePair(
            rounds,
            [&] {
                db.resetCounts();
                rows = analyses.sales({from, to, {}, {}}).size();
                statements = db.statementCount();
            },
            [&] { readAllRows(h, kSaleSql, period + QVariantList{QStringLiteral("TaoPiao"), QStringLiteral("TaoQuan")} + kSix); });
        report(QStringLiteral("sales analysis, %1 (%2 rows)").arg(rangeNames[i]).arg(rows), driver, p, 1.5, QString::number(statements));
        p = measurePair(
            rounds,
            [&] {
                db.resetCounts();
                rows = analyses.ticketSettlements({from, to, {}, {}}).size();
                statements = db.statementCount();
            },
            [&] { readAllRows(h, kSettlementSql, period + kSix.mid(0, 3)); });
        report(QStringLiteral("ticket settlements, %1 (%2 rows)").arg(rangeNames[i]).arg(rows), driver, p, 1.5,
               QString::number(statements));
    }
    noteStatementsPerRange(db, driver, QStringLiteral("the three analyses"), [&](const QString &from, const QString &to) {
        const TicketAnalysisFilter f{QDate::fromString(from, Qt::ISODate), QDate::fromString(to, Qt::ISODate), {}, {}};
        analyses.consumption(f);
        analyses.sales(f);
        analyses.ticketSettlements(f);
    });

    // The coupon list: a type's movements and its stock, one aggregate.
    CouponList list(db);
    QList<qint64> loadStatements;
    // Both coupon types are measured with the same load, so the goal below can compare their
    // statement counts.
    for (const auto &[typeCode, listSize] : {std::pair{QStringLiteral("BQS"), 1000}, std::pair{QStringLiteral("BQL"), 100000}}) {
        // (named copies: the lambdas below capture them)
        const QString type = typeCode;
        const int size = listSize;
        qint64 statements = 0;
        qint64 stock = 0;
        const Pair p = measurePair(
            size > 1000 ? 3 : 10,
            [&] {
                db.resetCounts();
                const qsizetype rows = list.ofType(type).size();
                stock = list.stock(type);
                statements = db.statementCount();
                // Aborts if the list did not read every movement, so a short read cannot pass as a
                // fast one.
                if (rows != size)
                    qFatal("bench: the list read %lld of %d movements", qint64(rows), size);
            },
            [&] {
                // The baseline runs the two statements a load needs: the movements in id order,
                // then the stock sum.
                readAllRows(h,
                            QStringLiteral("SELECT A.TaoQuanID, A.CheckTypeID, A.StartDateTime, A.EndDateTime, A.Number, A.OpMode, "
                                           "A.Operator, A.CreateDateTime, A.HotelID, A.Memo FROM Tq_TaoQuan A WHERE A.CheckTypeID = ? "
                                           "ORDER BY A.TaoQuanID"),
                            {type});
                readAllRows(h,
                            QStringLiteral("SELECT COALESCE(SUM(CASE WHEN OpMode IN (?, ?) THEN -Number ELSE Number END), 0) "
                                           "FROM Tq_TaoQuan WHERE CheckTypeID = ?"),
                            {QStringLiteral("XS"), QStringLiteral("BF"), type});
            });
        report(QStringLiteral("coupon list of %1 movements with its stock %2").arg(size).arg(stock), driver, p, 1.5,
               QString::number(statements));
        loadStatements << statements;
        // The stock alone, against its aggregate by hand.
        const Pair s = measurePair(
            10, [&] { stock = list.stock(type); },
            [&] {
                readAllRows(h,
                            QStringLiteral("SELECT COALESCE(SUM(CASE WHEN OpMode IN (?, ?) THEN -Number ELSE Number END), 0) "
                                           "FROM Tq_TaoQuan WHERE CheckTypeID = ?"),
                            {QStringLiteral("XS"), QStringLiteral("BF"), type});
            });
        // The note is fixed at "1" here rather than counted.
        report(QStringLiteral("stock of a type of %1 movements").arg(size), driver, s, 1.5, QStringLiteral("1"));
    }
    // The goal holds only when the list loads with the same number of statements at 1,000 and at
    // 100,000 movements.
    noteGoal(QStringLiteral("%1: statements of the coupon list's load at 1,000 / 100,000 movements: %2 / %3")
                 .arg(driverName(driver))
                 .arg(loadStatements.value(0))
                 .arg(loadStatements.value(1)),
             loadStatements.value(0) == loadStatements.value(1));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Each driver gets its own fresh database in run.
    for (DbDriver d : benchDrivers())
        run(d);
    return exitCode();
}
