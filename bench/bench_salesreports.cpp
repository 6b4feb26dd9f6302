// The handover sheet and the item sales and commission analyses on the
// takings benchmark's year of settled bills (200,000 bills, 1,000,000
// lines, a quarter with a seller's commission), with a year of card
// top-ups and ticket sales beside them. The sheet of one day and each
// analysis of a month against one grouped query over the same rows written
// by hand on a bare connection; and the statements each runs for a day, a
// month and the year, which must not grow with the range.
#include "bench/BenchCommon.h"
#include "bench/TakingsYear.h"
#include "checkout/ItemSalesReports.h"
#include "checkout/ShiftHandover.h"
#include "core/Schema.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::checkout;

namespace {

// 36,500 is a hundred top-ups a day over 365 days, and 7,300 is twenty ticket or coupon sales a
// day over the same year.
constexpr int kTopUps = 36500;
constexpr int kTicketSales = 7300;

// A hundred card top-ups a day at this store (one in ten at the back
// office) and twenty ticket and coupon sales, over the year.
void fillBesideTheBills(Db &db)
{
    // The driver flag goes to dateOf and series together with the row expression g. Both inserts
    // below are built from what those two helpers return.
    const bool pg = db.isPostgres();
    // Both bulk inserts share one transaction, and it is committed before ANALYZE runs. The
    // statistics ANALYZE gathers therefore include every new row.
    Db::Transaction tx(db);
    // Each generated row g is a top-up of 500 with 100 given free, so the sheet's CardValue -
    // ZsCardValue gives 400 per row. The card kind cycles on g % 3 and the payment type on g % 2.
    // Rows with g % 10 = 9 are marked '后台', and the sheet drops them. For example, g = 19 gives
    // JiCiCard, '刷卡' and '后台'. SaleTcMoney is 20, so the IdCard and JiCiCard rows (two in three)
    // pass the card-sale commission filter.
    db.exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, FkHotelID, CardTypeID, OpTypeFlag, CardValue, "
                           "ZsCardValue, CheckTypeName, CheckoutDate, BanCiName, Operator, SalerCode, SalerName, SaleTcMoney, "
                           "CardFaceID, ClientName) "
                           "SELECT 'B' || CAST(g AS TEXT), '01', '01', "
                           "CASE g % 3 WHEN 0 THEN 'IdCard' WHEN 1 THEN 'JiCiCard' ELSE 'ShiDuanCard' END, 'CZ', "
                           "500, 100, CASE g % 2 WHEN 0 THEN '现金' ELSE '刷卡' END, %1, "
                           "CASE g % 10 WHEN 9 THEN '后台' ELSE %2 END, CASE g % 2 WHEN 0 THEN '收银员' ELSE '管理员' END, "
                           "'E' || CAST(g % 30 AS TEXT), '员工' || CAST(g % 30 AS TEXT), 20, 'F' || CAST(g AS TEXT), '客户' "
                           "FROM %3")
                .arg(dateOf(pg, QStringLiteral("g")), shiftOf(QStringLiteral("g")), series(pg, kTopUps)));
    // Ticket rows alternate between TaoPiao and TaoQuan, each of 200. All of them have Status 'y'
    // and MokuanID 'CY', so every one dated on the sheet's day falls into its tickets branch.
    db.exec(QStringLiteral("INSERT INTO CW_InOutRec (BillID, HotelID, InOutTypeID, CheckTypeID, CheckTypeName, SumMoney, "
                           "Status, AuditDate, Auditor, Operator, Memo, MokuanID, ClientLinkValue) "
                           "SELECT 'T' || CAST(g AS TEXT), '01', CASE g % 2 WHEN 0 THEN 'TaoPiao' ELSE 'TaoQuan' END, "
                           "'XianJin', '现金', 200, 'y', %1, CASE g % 2 WHEN 0 THEN '收银员' ELSE '管理员' END, '收银员', %2, "
                           "'CY', 1 FROM %3")
                .arg(dateOf(pg, QStringLiteral("g")), shiftOf(QStringLiteral("g")), series(pg, kTicketSales)));
    // ANALYZE runs after the commit, so the planner sees a year of rows when the measured queries
    // run.
    tx.commit();
    db.exec(QStringLiteral("ANALYZE"));
}

// By hand, in one statement: what the sheet reads of a day, the sums of
// the settled bills, their payments by type, the card top-ups by kind and
// type and the ticket sales by type.
const QString kDaySheet = QStringLiteral(
    "SELECT 'bills', '', SUM(FeeMoney + RealMoney + DepositaMoney), SUM(SumMoney) FROM CY_CheckOut "
    "WHERE CheckoutDate = ? AND isCheckOut = 'y' "
    "UNION ALL SELECT 'payments', d.CheckTypeName, SUM(d.RealMoney), 0 FROM CY_CheckOutDetail d "
    "JOIN CY_CheckOut b ON b.CKSN = d.CKSN WHERE d.CheckDate = ? AND b.CheckoutDate = ? AND b.isCheckOut = 'y' "
    "GROUP BY d.CheckTypeName "
    "UNION ALL SELECT CardTypeID, CheckTypeName, SUM(CardValue - ZsCardValue), SUM(ZsCardValue) FROM HY_CardValueOpLog "
    "WHERE CheckoutDate = ? AND OpTypeFlag = 'CZ' AND CardTypeID IN ('IdCard', 'JiCiCard', 'ShiDuanCard') "
    "AND BanCiName <> '后台' AND HotelID = '01' GROUP BY CardTypeID, CheckTypeName "
    "UNION ALL SELECT 'tickets', CheckTypeName, SUM(SumMoney), 0 FROM CW_InOutRec "
    "WHERE InOutTypeID IN ('TaoPiao', 'TaoQuan') AND AuditDate = ? AND Status = 'y' AND MokuanID = 'CY' "
    "GROUP BY CheckTypeName");

// By hand: the month's items by category, and by subject.
const QString kItemsByCategory = QStringLiteral(
    "SELECT DishTypeName, DishSN, DishName, UnitID, SUM(Number), SUM(Price * Number), SUM(GiveNumber * Price), "
    "SUM(Price * Number * (1 - AgioRate)), SUM(Price * (Number - GiveNumber) * AgioRate) FROM CY_BuyDish "
    "WHERE BusinessDate >= ? AND BusinessDate <= ? AND isCancel = 'n' AND isCheckOut = 'y' AND isItemOfSet = 'n' "
    "GROUP BY DishTypeName, DishSN, DishName, UnitID");
// The subject grouping comes from an inner join with CW_CwKm on ReportTypeID, so lines without a
// matching subject are left out. It also adds the cost column SUM(ChengBen * Number), which the
// category query lacks.
const QString kItemsBySubject = QStringLiteral(
    "SELECT k.KeMuName, b.DishSN, b.DishName, b.UnitID, SUM(b.Number), SUM(b.Price * b.Number), "
    "SUM(b.GiveNumber * b.Price), SUM(b.Price * b.Number * (1 - b.AgioRate)), "
    "SUM(b.Price * (b.Number - b.GiveNumber) * b.AgioRate), SUM(b.ChengBen * b.Number) "
    "FROM CY_BuyDish b JOIN CW_CwKm k ON k.KeMuTreeID = b.ReportTypeID "
    "WHERE b.BusinessDate >= ? AND b.BusinessDate <= ? AND b.isCancel = 'n' AND b.isCheckOut = 'y' "
    "AND b.isItemOfSet = 'n' GROUP BY k.KeMuName, b.DishSN, b.DishName, b.UnitID");
// By hand: the month's commissions per seller and item.
const QString kCommissionByItem = QStringLiteral(
    "SELECT SalerCode, SalerName, DishSN, DishName, UnitID, SUM(Number), SUM(Number * Price * AgioRate), "
    "SUM(SaleTcMoney * Number) FROM CY_BuyDish WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND isCheckOut = 'y' "
    "AND isCancel = 'n' AND isSaleTc = 'y' AND SalerCode <> '' GROUP BY SalerCode, SalerName, DishSN, DishName, UnitID");
// By hand: the month's commission lines as the detail grid lists them.
const QString kCommissionLines = QStringLiteral(
    "SELECT KTSN, SalerCode, SalerName, RoomDetailSN, DishSN, DishName, Number, UnitID, SaleTcMoney * Number, "
    "CheckoutDate, Operator, BuyItemLsh FROM CY_BuyDish WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND isCheckOut = 'y' "
    "AND isCancel = 'n' AND isSaleTc = 'y' AND SalerCode <> ''");
// By hand: the month's card-sale commissions.
const QString kCardSales = QStringLiteral(
    "SELECT CardOpLsh, CardFaceID, ClientName, SalerCode, SalerName, CardValue, ZsCardValue, SaleTcMoney, CheckoutDate, "
    "Operator, Memo FROM HY_CardValueOpLog WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND SaleTcMoney > 0 "
    "AND OpTypeFlag = 'CZ' AND CardTypeID IN ('IdCard', 'JiCiCard') AND SalerCode <> ''");

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Sales reports: the takings year (200,000 bills, 1,000,000 lines) with 36,500 card top-ups and 7,300 "
                "ticket sales; the handover sheet of a day and the analyses of a month, each against one grouped query "
                "by hand; statements for a day, a month and the year\n");
    // Each driver gets its own fresh database, so nothing carries over between drivers.
    for (DbDriver driver : benchDrivers()) {
        auto t = freshDb(driver);
        auto db = t->connect();
        // The sample store is built on the store and head-office schemas together before the year
        // is filled in.
        applySchemas(*db, test::TestDb::storeSchemas() + test::TestDb::headOfficeSchemas());
        test::buildSampleStore(*db);
        // The fill time is printed with no decimals. It covers both the takings year and the
        // top-ups and tickets beside it.
        note(QStringLiteral("%1: filling a year ... (%2 ms)")
                 .arg(driverName(driver))
                 .arg(timeMs([&] {
                          fillTakingsYear(*db, true);
                          fillBesideTheBills(*db);
                      }),
                      0, 'f', 0));
        // The bare connection opens the same database, so both sides of each pair read identical
        // rows.
        BareConnection bare(t->params());
        // The month runs from the 1st to the 31st. lastDay doubles as the single day of the
        // handover sheet.
        const QString monthStart = QStringLiteral("2023-12-01");
        const QString lastDay = QStringLiteral("2023-12-31");
        // This request names the shift '全部', leaves the third field empty and sets store 01. The
        // per-range count below uses a narrower request.
        const HandoverRequest everyShift{lastDay, QStringLiteral("全部"), QString(), QStringLiteral("01")};

        // The lambda overwrites statements and rows on each of the five rounds, so the report
        // shows the last round's values.
        qint64 statements = 0;
        int rows = 0;
        // In each round the subject resets the statement counter and then runs, while the baseline
        // reads every row of its grouped query. The pair is reported with 2.0 as the bound and the
        // statement count as a note.
        const auto measured = [&](const QString &what, const std::function<int()> &work, const QString &baseline,
                                  const QVariantList &params) {
            const Pair p = measurePair(
                5,
                [&] {
                    db->resetCounts();
                    rows = work();
                    statements = db->statementCount();
                },
                [&] { readAllRows(bare.db(), baseline, params); });
            report(QStringLiteral("%1 (%2 rows)").arg(what).arg(rows), driver, p, 2.0,
                   QStringLiteral("%1 statements").arg(statements));
        };

        // Five copies of lastDay fill kDaySheet's five placeholders in order: the bill date, the
        // payment line date, the bill date again for the join, the top-up date and the ticket
        // audit date.
        measured(
            QStringLiteral("handover sheet, the last day"),
            [&] { return int(BuildShiftHandover(*db, db.get(), nullptr, everyShift).DbDetail.size()); }, kDaySheet,
            {lastDay, lastDay, lastDay, lastDay, lastDay});
        // The third field picks the grouping: false is paired with the category query and true
        // with the subject query.
        measured(
            QStringLiteral("item sales by category, the last month"),
            [&] { return int(BuildItemSales(*db, {monthStart, lastDay, false, {}}).size()); }, kItemsByCategory,
            {monthStart, lastDay});
        measured(
            QStringLiteral("item sales by subject, the last month"),
            [&] { return int(BuildItemSales(*db, {monthStart, lastDay, true, {}}).size()); }, kItemsBySubject,
            {monthStart, lastDay});
        // One request with an empty third field and false serves all three commission analyses and
        // the card-sale list.
        const CommissionRequest month{monthStart, lastDay, QString(), false};
        measured(
            QStringLiteral("commission statistics, the last month"),
            [&] { return int(CommissionStatistics(*db, month).size()); }, kCommissionByItem, {monthStart, lastDay});
        measured(
            QStringLiteral("commission detail, the last month"), [&] { return int(CommissionDetail(*db, month).size()); },
            kCommissionLines, {monthStart, lastDay});
        measured(
            QStringLiteral("card-sale commissions, the last month"),
            [&] { return int(CardSaleCommissions(*db, month).size()); }, kCardSales, {monthStart, lastDay});

        // The sheet is one day's: its statements for the range's last day.
        noteStatementsPerRange(*db, driver, QStringLiteral("handover sheet"),
                               [&](const QString &, const QString &to) {
                                   // The counted sheet names one shift, '早班', and operator '收银员',
                                   // where the timed one used '全部' with no operator.
                                   const HandoverRequest r{to, QStringLiteral("早班"), QStringLiteral("收银员"),
                                                           QStringLiteral("01")};
                                   BuildShiftHandover(*db, db.get(), nullptr, r);
                               });
        noteStatementsPerRange(*db, driver, QStringLiteral("item sales"),
                               [&](const QString &from, const QString &to) {
                                   // Both groupings are counted together. The second also passes
                                   // 'CASHPC1' in its fourth field.
                                   BuildItemSales(*db, {from, to, false, {}});
                                   BuildItemSales(*db, {from, to, true, QStringLiteral("CASHPC1")});
                               });
        noteStatementsPerRange(*db, driver, QStringLiteral("commission analysis"),
                               [&](const QString &from, const QString &to) {
                                   // All four commission reads are counted as one unit for each
                                   // range, so the count printed is their total.
                                   const CommissionRequest r{from, to, QString(), false};
                                   CommissionSummary(*db, r);
                                   CommissionDetail(*db, r);
                                   CommissionStatistics(*db, r);
                                   CardSaleCommissions(*db, r);
                               });
    }
    // The exit code is taken from exitCode, which is called after every driver has run.
    return exitCode();
}
