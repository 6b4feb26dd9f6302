// Clean-up after going live: one business day at a time with its
// front-desk and checkout rows, wages and stock business of a period, and
// the stock test data; rights, questions, log rows and failure reports.
#include "tests/fixtures/SampleStore.h"
#include "core/admin/DataCleanup.h"
#include "core/ui/admin/UntSys_ClearData.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTest>

using namespace lumba;
using namespace lumba::test;

namespace {

// These are the two days buildTwoDays fills; the screen tests also set the clock to kDay2, so the
// date edits open on it.
const QDate kDay1(2024, 3, 5);
const QDate kDay2(2024, 3, 6);

// Two business days of visits. Each day has a settled bill (hand, lines,
// settlement, payments); day 1 also has rows stamped late in the day and
// rows that carry only their opening or order day.
void buildTwoDays(Db &db)
{
    // Each pass writes one checked-out hand, two order lines, one bill and two payment rows, keyed
    // by the day's last two digits; "05" gives Y05, K05, L05-1, L05-2 and C05.
    for (const QString day : {QStringLiteral("2024-03-05"), QStringLiteral("2024-03-06")}) {
        const QString tag = day.right(2);
        db.exec(QStringLiteral("INSERT INTO CY_OpenDisk (YKSN, KTSN, OpenDate, CheckoutDate, Status) VALUES (?, ?, ?, ?, '4')"),
                {QStringLiteral("Y") + tag, QStringLiteral("K") + tag, day, day});
        for (int i = 1; i <= 2; ++i)
            db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, BusinessDate, CheckoutDate) VALUES (?, ?, ?, ?, ?)"),
                    {QStringLiteral("L%1-%2").arg(tag).arg(i), QStringLiteral("K") + tag, QStringLiteral("Y") + tag, day, day});
        db.exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, CheckoutDate) VALUES (?, ?, ?)"),
                {QStringLiteral("C") + tag, QStringLiteral("K") + tag, day});
        for (int i = 1; i <= 2; ++i)
            db.exec(QStringLiteral("INSERT INTO CY_CheckOutDetail (CKSN, CheckDate, CheckTypeName) VALUES (?, ?, '现金')"),
                    {QStringLiteral("C") + tag, day});
    }
    // Late on day 1: a date and time after the date itself.
    db.exec(QStringLiteral("INSERT INTO CY_OpenDisk (YKSN, KTSN, OpenDate, CheckoutDate) VALUES ('YLATE', 'KLATE', '2024-03-05', "
                           "'2024-03-05 23:58:00')"));
    // This payment row's CKSN has no bill, and it is dated one second before midnight, so only its
    // date ties it to day 1.
    db.exec(QStringLiteral("INSERT INTO CY_CheckOutDetail (CKSN, CheckDate) VALUES ('CORPHAN', '2024-03-05 23:59:59')"));
    // Written without a checkout day: the opening or order day counts.
    db.exec(QStringLiteral("INSERT INTO CY_OpenDisk (YKSN, KTSN, OpenDate) VALUES ('YOPEN', 'KOPEN', '2024-03-05')"));
    // CheckoutDate is an empty string here, not NULL; countDay finds order lines by BusinessDate,
    // so this line counts as day 1's.
    db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, BusinessDate, CheckoutDate) VALUES ('LOPEN', 'KOPEN', "
                           "'2024-03-05', '')"));
    // Day 2 starts exactly at midnight.
    db.exec(QStringLiteral("INSERT INTO CY_OpenDisk (YKSN, KTSN, OpenDate, CheckoutDate) VALUES ('YMID', 'KMID', '2024-03-06', "
                           "'2024-03-06 00:00:00')"));
}

// These are the row counts of one day in the four front-desk tables, compared as a whole by
// QCOMPARE.
struct Counts
{
    int hands, lines, bills, payments;
    bool operator==(const Counts &o) const
    {
        return hands == o.hands && lines == o.lines && bills == o.bills && payments == o.payments;
    }
};

// The match is by prefix, so '2024-03-05%' takes '2024-03-05 23:59:59' but not '2024-03-06
// 00:00:00'. A hand counts by its checkout date, or by its opening date when that is NULL. After
// buildTwoDays, day 1 gives {3, 3, 1, 3} (Y05, YLATE, YOPEN; two lines and LOPEN; C05; two
// payments and CORPHAN) and day 2 gives {2, 2, 1, 2}.
Counts countDay(Db &db, const QString &prefix)
{
    const QString like = prefix + QLatin1Char('%');
    return {db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE COALESCE(CheckoutDate, OpenDate) LIKE ?"), {like}).toInt(),
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE BusinessDate LIKE ?"), {like}).toInt(),
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE CheckoutDate LIKE ?"), {like}).toInt(),
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOutDetail WHERE CheckDate LIKE ?"), {like}).toInt()};
}

// QTest looks this overload up next to Counts to print both sides of a failed QCOMPARE; it returns
// a qstrdup copy, which QTest frees itself.
char *toString(const Counts &c)
{
    return qstrdup(QStringLiteral("hands %1 lines %2 bills %3 payments %4").arg(c.hands).arg(c.lines).arg(c.bills).arg(c.payments).toUtf8());
}

// Makes every delete of a settled bill of the given day fail, as a lock or
// a broken row would.
void blockBillsOf(Db &db, const QString &day)
{
    // Only the trigger syntax differs by driver: PostgreSQL needs a plpgsql function, and SQLite
    // raises inside the trigger body. Both match the exact CheckoutDate text, so in buildTwoDays
    // only C05 or C06 is blocked.
    if (db.isPostgres()) {
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION lumba_block_bill() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION 'bill is locked'; END $$ LANGUAGE plpgsql"));
        db.exec(QStringLiteral("CREATE TRIGGER block_bill BEFORE DELETE ON CY_CheckOut FOR EACH ROW "
                               "WHEN (OLD.CheckoutDate = '%1') EXECUTE FUNCTION lumba_block_bill()").arg(day));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER block_bill BEFORE DELETE ON CY_CheckOut WHEN OLD.CheckoutDate = '%1' "
                               "BEGIN SELECT RAISE(ABORT, 'bill is locked'); END").arg(day));
    }
}

// This writes three dated rows in each of seven tables, plus one goods item and its warehouse
// stock, which carry no date.
void buildWagesAndStock(Db &db)
{
    // Day 1, late day 1, day 2 in each table.
    const QStringList dates = {QStringLiteral("2024-03-05"), QStringLiteral("2024-03-05 23:59:30"), QStringLiteral("2024-03-06")};
    // The index numbers each row's keys: 0 is day 1, 1 is late day 1 and 2 is day 2, so B2 and
    // employee "2" are the day-2 rows.
    for (int i = 0; i < dates.size(); ++i) {
        const QString d = dates[i];
        const QString n = QString::number(i);
        db.exec(QStringLiteral("INSERT INTO GZ_PutoutByMonth (PutoutID, ByYear, ByMonth, CreateDate) VALUES (?, '2024', '03', ?)"),
                {QStringLiteral("P") + n, d});
        db.exec(QStringLiteral("INSERT INTO HR_LeaveDetail (KqID, CreateDate) VALUES (?, ?)"), {QStringLiteral("Q") + n, d});
        db.exec(QStringLiteral("INSERT INTO HR_AwardPunish (JcLsh, jcDate) VALUES (?, ?)"), {QStringLiteral("J") + n, d});
        db.exec(QStringLiteral("INSERT INTO KQ_HistoryLog (MachineNo, EmployeSN, SKDateTime) VALUES ('1', ?, ?)"), {n, d});
        db.exec(QStringLiteral("INSERT INTO CK_GoodsChangeLog (GoodsID, WarehouseID, CreateDate) VALUES ('G1', 'W1', ?)"), {d});
        db.exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, CreateDate) VALUES (?, 'CG', ?)"), {QStringLiteral("B") + n, d});
        // Detail rows have no date; they belong to a period only through their BillID's
        // CK_GoodsChange row.
        db.exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID) VALUES (?, ?, 'G1')"),
                {QStringLiteral("D") + n, QStringLiteral("B") + n});
    }
    // The stock and money figures are non-zero so a wipe can be seen to zero them while the name
    // and Price stay.
    db.exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, RealNumber, NowAvgPrice, NowSalePrice, NowBuyPrice, "
                           "SaleSumMoney, SumMoney, Price) VALUES ('G1', '矿泉水', 24, 1.5, 3, 1.4, 90, 36, 3)"));
    db.exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES ('G1', 'W1', 24)"));
}

// The table name is pasted into the SQL text; every caller passes a fixed name.
int rows(Db &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

} // namespace

class TestCleanup : public QObject
{
    Q_OBJECT
private slots:
    // init runs before every test function, so each one first goes through LUMBA_REQUIRE_DB.
    void init() { LUMBA_REQUIRE_DB(); }
    // The data function runs the same test twice, once per day, so both "this day gone" and "the
    // other day kept" are checked in each direction.
    void oneDayDeletesExactlyThatDay_data();
    void oneDayDeletesExactlyThatDay();
    void rangeIncludesTheWholeEndDay();
    void failingDayIsReportedAndKeptWhole();
    void wagesAndStockOfAPeriod();
    void wagesAndStockAllOrNothing();
    void stockTestDataWiped();
    void screenRightsAndChecks();
    void screenRunsAndReports();
};

void TestCleanup::oneDayDeletesExactlyThatDay_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("gone");
    QTest::addColumn<QString>("kept");
    QTest::newRow("day 1") << kDay1 << "2024-03-05" << "2024-03-06";
    QTest::newRow("day 2") << kDay2 << "2024-03-06" << "2024-03-05";
}

void TestCleanup::oneDayDeletesExactlyThatDay()
{
    QFETCH(QDate, day);
    QFETCH(QString, gone);
    QFETCH(QString, kept);
    TestDb t;
    Workstation ws(t);
    Db &db = ws.db();
    buildTwoDays(db);
    const Counts keptBefore = countDay(db, kept);
    // Afterwards every count of the deleted day must be zero, including the late, orphan and
    // open-day rows when it is day 1. The other day must match the counts taken before.
    DataCleanup::QB_DeleteBuziData(db, day);
    QCOMPARE(countDay(db, gone), (Counts{0, 0, 0, 0}));
    QCOMPARE(countDay(db, kept), keptBefore);
}

void TestCleanup::rangeIncludesTheWholeEndDay()
{
    TestDb t;
    Workstation ws(t);
    Db &db = ws.db();
    buildTwoDays(db);
    // A range ending on day 1 takes the rows stamped late on day 1 with it.
    const auto r = DataCleanup::clearBusinessDays(db, kDay1.addDays(-3), kDay1);
    QVERIFY(r.ok);
    QCOMPARE(r.daysDone, 4);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE YKSN IN ('YLATE', 'YOPEN')")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOutDetail WHERE CKSN = 'CORPHAN'")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE BuyItemLsh = 'LOPEN'")).toInt(), 0);
    QCOMPARE(countDay(db, QStringLiteral("2024-03-05")), (Counts{0, 0, 0, 0}));
    // Midnight already belongs to day 2.
    QCOMPARE(countDay(db, QStringLiteral("2024-03-06")), (Counts{2, 2, 1, 2}));
    // A year is one call per day.
    QCOMPARE(DataCleanup::clearBusinessDays(db, QDate(2024, 1, 1), QDate(2024, 12, 31)).daysDone, 366);
    // 2024 is a leap year, hence 366. After the whole year nothing is left in either table, YMID
    // and day 2's rows included.
    QCOMPARE(rows(db, QStringLiteral("CY_OpenDisk")), 0);
    QCOMPARE(rows(db, QStringLiteral("CY_CheckOutDetail")), 0);
}

void TestCleanup::failingDayIsReportedAndKeptWhole()
{
    TestDb t;
    Workstation ws(t);
    Db &db = ws.db();
    buildTwoDays(db);
    blockBillsOf(db, QStringLiteral("2024-03-06"));
    const Counts day2 = countDay(db, QStringLiteral("2024-03-06"));
    // The range runs from day 1 to the day after day 2. Day 1 goes, then day 2's blocked bill
    // stops the run, so the third day is never tried and daysDone stays 1.
    const auto r = DataCleanup::clearBusinessDays(db, kDay1, kDay2.addDays(1));
    QVERIFY(!r.ok);
    QCOMPARE(r.failedDay, kDay2);
    QCOMPARE(r.daysDone, 1);
    QVERIFY(r.error.contains(QStringLiteral("bill is locked")));
    QCOMPARE(countDay(db, QStringLiteral("2024-03-05")), (Counts{0, 0, 0, 0}));
    // The failed day is whole: its payment rows went first and came back.
    QCOMPARE(countDay(db, QStringLiteral("2024-03-06")), day2);
}

void TestCleanup::wagesAndStockOfAPeriod()
{
    TestDb t;
    Workstation ws(t);
    Db &db = ws.db();
    buildWagesAndStock(db);
    // The period is day 1 alone, so only the rows dated day 1 or late day 1 and their detail rows
    // are meant to go.
    DataCleanup::clearWagesAndStock(db, kDay1, kDay1);
    for (const QString table : {QStringLiteral("GZ_PutoutByMonth"), QStringLiteral("HR_LeaveDetail"), QStringLiteral("HR_AwardPunish"),
                                QStringLiteral("KQ_HistoryLog"), QStringLiteral("CK_GoodsChangeLog"), QStringLiteral("CK_GoodsChange"),
                                QStringLiteral("CK_GoodsChangeDetail")})
        QCOMPARE(rows(db, table), 1); // only day 2's row is left, the late day-1 row went too
    // The detail row that remains is the one whose bill, B2, is day 2's.
    QCOMPARE(db.scalar(QStringLiteral("SELECT BillID FROM CK_GoodsChangeDetail")).toString(), QStringLiteral("B2"));
    // SKDateTime comes back as the text it was written with.
    QCOMPARE(db.scalar(QStringLiteral("SELECT SKDateTime FROM KQ_HistoryLog")).toString(), QStringLiteral("2024-03-06"));
    // Stock figures are not touched by the period clean-up.
    QCOMPARE(db.scalar(QStringLiteral("SELECT RealNumber FROM CK_Goods")).toDouble(), 24.0);
}

void TestCleanup::wagesAndStockAllOrNothing()
{
    TestDb t;
    Workstation ws(t);
    Db &db = ws.db();
    buildWagesAndStock(db);
    // With this table gone, its delete throws. GZ_PutoutByMonth and the CK tables still hold all
    // three rows afterwards, so the deletes before it were undone with it.
    db.exec(QStringLiteral("DROP TABLE KQ_HistoryLog")); // the last delete fails
    // Unlike clearBusinessDays, which returns a result, this call lets the database error escape
    // as DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, DataCleanup::clearWagesAndStock(db, kDay1, kDay2));
    QCOMPARE(rows(db, QStringLiteral("GZ_PutoutByMonth")), 3);
    QCOMPARE(rows(db, QStringLiteral("CK_GoodsChange")), 3);
    QCOMPARE(rows(db, QStringLiteral("CK_GoodsChangeDetail")), 3);
}

void TestCleanup::stockTestDataWiped()
{
    TestDb t;
    Workstation ws(t);
    Db &db = ws.db();
    buildWagesAndStock(db);
    // The wipe takes no dates: every stock movement goes, whatever its day.
    DataCleanup::wipeStockTestData(db);
    QCOMPARE(rows(db, QStringLiteral("CK_GoodsChange")), 0);
    QCOMPARE(rows(db, QStringLiteral("CK_GoodsChangeDetail")), 0);
    QCOMPARE(rows(db, QStringLiteral("CK_GoodsChangeLog")), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT RealNumber FROM CK_GoodsStockByWarehouse")).toDouble(), 0.0);
    const auto goods = db.row(QStringLiteral("SELECT * FROM CK_Goods"));
    QVERIFY(goods);
    // Every stock and money figure of the item must read zero, not merely be missing.
    for (const char *column : {"RealNumber", "NowAvgPrice", "NowSalePrice", "NowBuyPrice", "SaleSumMoney", "SumMoney"})
        QCOMPARE(goods->value(QLatin1String(column)).toDouble(), 0.0);
    // Master data stays.
    QCOMPARE(goods->value(QStringLiteral("GoodsName")).toString(), QStringLiteral("矿泉水"));
    // Price is kept, even though NowSalePrice is zeroed.
    QCOMPARE(goods->value(QStringLiteral("Price")).toDouble(), 3.0);
    // Wages and HR rows are not stock data.
    QCOMPARE(rows(db, QStringLiteral("GZ_PutoutByMonth")), 3);
}

void TestCleanup::screenRightsAndChecks()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("002")); // the cashier holds neither 991 nor 992
    ws.clock.set(QDateTime(kDay2, QTime(9, 0)));
    Db &db = ws.db();
    buildTwoDays(db);
    auto *form = new TFrmSys_ClearData(*ws.ctx);
    form->show();
    // The four date edits open on the workstation clock's date, kDay2.
    for (const char *d : {"EdtStartDate_1", "EdtEndDate_1", "EdtStartDate_2", "EdtEndDate_2"})
        QCOMPARE(form->findChild<QDateEdit *>(QLatin1String(d))->date(), kDay2);
    // All three buttons, including btnClearCk, which has no dates, refuse with the same warning.
    for (const char *b : {"btnClearBuzi", "btnClearGzCk", "btnClearCk"}) {
        ws.prompter.clear();
        form->findChild<QPushButton *>(QLatin1String(b))->click();
        QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("没有权限!请与系统管理员联系!")});
        QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
    }
    // A refused button writes no log row.
    QCOMPARE(rows(db, QStringLiteral("Sys_OperateLog")), 0);
    delete form;

    ws.loginAs(QStringLiteral("001"));
    form = new TFrmSys_ClearData(*ws.ctx);
    form->show();
    // Start after end is refused in both date groups.
    for (int group : {1, 2}) {
        form->findChild<QDateEdit *>(QStringLiteral("EdtStartDate_%1").arg(group))->setDate(kDay2);
        form->findChild<QDateEdit *>(QStringLiteral("EdtEndDate_%1").arg(group))->setDate(kDay1);
        ws.prompter.clear();
        // Group 1's dates belong to btnClearBuzi and group 2's to btnClearGzCk; btnClearCk has no
        // dates, so it is left out of this loop.
        form->findChild<QPushButton *>(group == 1 ? QStringLiteral("btnClearBuzi") : QStringLiteral("btnClearGzCk"))->click();
        QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("开始日期不能大于结束日期!")});
    }
    // Answering No deletes and logs nothing.
    form->findChild<QDateEdit *>(QStringLiteral("EdtStartDate_1"))->setDate(kDay1);
    ws.prompter.clear();
    // The start date was moved back to day 1 so the range passes the date check and the question
    // is reached; the prompter then answers No.
    ws.prompter.answers = {false};
    form->findChild<QPushButton *>(QStringLiteral("btnClearBuzi"))->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("删除当前营业数据库中的该时间段的数据,您要继续吗?"));
    QCOMPARE(rows(db, QStringLiteral("Sys_OperateLog")), 0);
    // Day 1's bill is still there.
    QCOMPARE(countDay(db, QStringLiteral("2024-03-05")).bills, 1);
    delete form;
}

void TestCleanup::screenRunsAndReports()
{
    TestDb t;
    // The second argument names the workstation; it comes back as CurPosName in the log row.
    Workstation ws(t, QStringLiteral("BACKOFFICE"));
    ws.loginAs(QStringLiteral("001"));
    ws.clock.set(QDateTime(kDay2, QTime(9, 0)));
    Db &db = ws.db();
    buildTwoDays(db);
    buildWagesAndStock(db);
    auto *form = new TFrmSys_ClearData(*ws.ctx);
    form->show();

    // Business clean-up of day 1 to day 2 with day 2 blocked: the failing day is named.
    blockBillsOf(db, QStringLiteral("2024-03-06"));
    form->findChild<QDateEdit *>(QStringLiteral("EdtStartDate_1"))->setDate(kDay1);
    form->findChild<QDateEdit *>(QStringLiteral("EdtEndDate_1"))->setDate(kDay2);
    // One Yes, for the confirm question.
    ws.prompter.answers = {true};
    form->findChild<QPushButton *>(QStringLiteral("btnClearBuzi"))->click();
    QVERIFY(!ws.prompter.texts().contains(QStringLiteral("清机结束!")));
    // The failure message names the day that failed and the days already deleted, here day 1 to
    // day 1.
    QVERIFY(ws.prompter.last().startsWith(QStringLiteral("清机失败: 2024-03-06 的营业数据没有删除!")));
    QVERIFY(ws.prompter.last().contains(QStringLiteral("2024-03-05 至 2024-03-05 的营业数据已删除")));
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Error);
    const auto log = db.row(QStringLiteral("SELECT * FROM Sys_OperateLog"));
    QVERIFY(log);
    QCOMPARE(log->value(QStringLiteral("OpTypeID")).toString(), QStringLiteral("DEL"));
    // The log row of this partial run records the whole range asked for, day 1 to day 2, not only
    // the day that went.
    QCOMPARE(log->value(QStringLiteral("OpMemo")).toString(), QStringLiteral("清机:删除2024-03-05 至 2024-03-06的营业数据"));
    QCOMPARE(log->value(QStringLiteral("OpReason")).toString(), QStringLiteral("前台营业清机"));
    QCOMPARE(log->value(QStringLiteral("CurPosName")).toString(), QStringLiteral("BACKOFFICE"));

    // Without the block the day goes and the screen says so.
    db.exec(QStringLiteral("DROP TRIGGER block_bill%1").arg(db.isPostgres() ? QStringLiteral(" ON CY_CheckOut") : QString()));
    ws.prompter.clear();
    ws.prompter.answers = {true};
    form->findChild<QPushButton *>(QStringLiteral("btnClearBuzi"))->click();
    // The same range runs again; day 1 is already empty, so only day 2 is deleted this time.
    QCOMPARE(ws.prompter.last(), QStringLiteral("清机结束!"));
    QCOMPARE(rows(db, QStringLiteral("CY_CheckOut")), 0);

    // Wages and stock of day 1.
    form->findChild<QDateEdit *>(QStringLiteral("EdtStartDate_2"))->setDate(kDay1);
    form->findChild<QDateEdit *>(QStringLiteral("EdtEndDate_2"))->setDate(kDay1);
    ws.prompter.clear();
    ws.prompter.answers = {true};
    form->findChild<QPushButton *>(QStringLiteral("btnClearGzCk"))->click();
    QCOMPARE(ws.prompter.texts(),
             (QStringList{QStringLiteral("将删除该时间段内的工资仓库数据,您要继续吗?"), QStringLiteral("清机结束!")}));
    // The wages and stock question defaults to No.
    QVERIFY(ws.prompter.shown.first().defaultNo);
    // Only day 2's attendance row is left, as in wagesAndStockOfAPeriod.
    QCOMPARE(rows(db, QStringLiteral("KQ_HistoryLog")), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT OpMemo FROM Sys_OperateLog WHERE OpReason = '前台业务清机'")).toString(),
             QStringLiteral("清机:删除2024-03-05 至 2024-03-05的工资/仓库业务/请假/员工奖励/考勤数据"));

    // Stock test data.
    ws.prompter.clear();
    ws.prompter.answers = {true};
    form->findChild<QPushButton *>(QStringLiteral("btnClearCk"))->click();
    QCOMPARE(ws.prompter.texts(),
             (QStringList{QStringLiteral("将删除仓库中的所有测试数据,库存清零,您要继续吗?"), QStringLiteral("清机结束!")}));
    // The stock wipe question defaults to No as well.
    QVERIFY(ws.prompter.shown.first().defaultNo);
    QCOMPARE(rows(db, QStringLiteral("CK_GoodsChange")), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT OpMemo FROM Sys_OperateLog WHERE OpReason = '删除仓库的测试数据'")).toString(),
             QStringLiteral("清机:删除仓库的进销存数据,仓库开始投入正式使用"));
    // A failing wipe is reported and rolled back with its log row.
    db.exec(QStringLiteral("DROP TABLE CK_GoodsStockByWarehouse"));
    // Dropping CK_GoodsStockByWarehouse makes the next wipe fail.
    ws.prompter.clear();
    ws.prompter.answers = {true};
    form->findChild<QPushButton *>(QStringLiteral("btnClearCk"))->click();
    QVERIFY(ws.prompter.last().startsWith(QStringLiteral("清机失败")));
    // Only the first wipe's log row remains; the failed run's row went back with its deletes.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog WHERE OpReason = '删除仓库的测试数据'")).toInt(), 1);

    // A business clean-up whose first day fails deletes nothing and logs nothing.
    buildTwoDays(db);
    // Day 1 is filled again and its bill blocked. The group 1 dates still run from day 1 to day 2,
    // so the very first day fails.
    blockBillsOf(db, QStringLiteral("2024-03-05"));
    const int logsBefore = rows(db, QStringLiteral("Sys_OperateLog"));
    ws.prompter.clear();
    ws.prompter.answers = {true};
    form->findChild<QPushButton *>(QStringLiteral("btnClearBuzi"))->click();
    QVERIFY(ws.prompter.last().startsWith(QStringLiteral("清机失败: 2024-03-05")));
    // A run that deleted no day adds no log row.
    QCOMPARE(rows(db, QStringLiteral("Sys_OperateLog")), logsBefore);

    // A failing wages and stock clean-up logs nothing either.
    db.exec(QStringLiteral("DROP TABLE KQ_HistoryLog"));
    // Group 2 still runs from day 1 to day 1, and its attendance delete now fails.
    ws.prompter.clear();
    ws.prompter.answers = {true};
    form->findChild<QPushButton *>(QStringLiteral("btnClearGzCk"))->click();
    QVERIFY(ws.prompter.last().startsWith(QStringLiteral("清机失败")));
    QCOMPARE(rows(db, QStringLiteral("Sys_OperateLog")), logsBefore);
    delete form;
}

// TestCleanup's Q_OBJECT sits in this .cpp, so its moc output is included here; QTEST_MAIN runs
// the slots in declaration order.
QTEST_MAIN(TestCleanup)
#include "tst_cleanup.moc"
