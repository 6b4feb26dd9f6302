// The kiosk's card start and end of a service, and the card window's
// refresh, against the same reads and conditional updates written by hand
// on a bare connection. A store with 10, 100 or 1,000 open technician lines
// of other technicians and a history of up to 300,000 settled lines: one
// round dispatches a fresh line to technician 101, starts it by card and
// ends it by card. Statements per swipe must not grow with the data.
#include "bench/BenchCommon.h"
#include "terminal/ServiceCardSwipe.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::terminal;
using namespace lumba::test;

namespace {

// The one business day of the store: the clock, the sample dispatch and every line's BuyDishDate
// and BusinessDate. The literal business-date strings in the SQL below name this same day, so
// changing it means changing them as well.
const QDate kDay(2024, 3, 5);

// Inserts count lines in a single statement; the recursive CTE yields i = 1..count. Parameters
// bind in order: count, prefix, status, checkedOut. Waiter codes are 200 + i % 50, so prefix R
// with count 3 gives R1, R2, R3 for technicians 201, 202, 203, and none of these lines belongs to
// technician 101.
void addLines(Db &db, const QString &prefix, int count, const QString &status, const QString &checkedOut)
{
    db.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, RoomDetailSN, RoomDetailName, DishSN, DishName, Number, Price, "
                "Status, isCancel, isCheckOut, isNeedWaiter, isShiftRule, isTime, TimeMuch, WaiterCode, WaiterName, "
                "WaiterGroupID, NowShift, WaiterQiZhongFlag, WaiterPzTime, SvrStartTime, SvrEndTime, BuyDishDate, "
                "BusinessDate, isPopAlertFlg, isItemOfSet) "
                "SELECT ? || CAST(i AS VARCHAR(12)), 'KP' || CAST(i AS VARCHAR(12)), 'KP' || CAST(i AS VARCHAR(12)), "
                "'P01', 'A01床', 'F01', '足疗', 1, 98, ?, 'n', ?, 'y', 'y', 'y', 60, "
                "CAST(200 + i % 50 AS VARCHAR(12)), '技师', 'Q1', '轮钟', 'y', '09:00', '09:05', '10:05', '2024-03-05', "
                "'2024-03-05', 'n', 'n' FROM n"),
            {count, prefix, status, checkedOut});
}

// A store set up for technician 101's swipes. db is declared before ws, so it is built first;
// ws(*db) relies on that order.
struct KioskStore
{
    KioskStore(DbDriver driver, int open, int history) : db(freshDb(driver)), ws(*db)
    {
        // The clock is fixed at ten, five minutes after the dispatched line's 09:55 dispatch time,
        // so each round sees the same moment.
        ws.clock.set(QDateTime(kDay, QTime(10, 0)));
        sample = addSampleDispatch(ws.db(), kDay);
        Db &d = ws.db();
        // The card code that both the kiosk's and the bare rounds swipe.
        d.exec(QStringLiteral("UPDATE HR_Employe SET ShiftCardCode = 'CARD101' WHERE EmployeSN = '101'"));
        d.exec(QStringLiteral("UPDATE SN_config SET WaiterShuKaSzXzMinute = 100"));
        // One transaction around the bulk inserts, so 300,000 history lines commit once.
        Db::Transaction tx(d);
        // The growth stores pass zero history and skip the insert.
        if (history > 0)
            addLines(d, QStringLiteral("H"), history, QStringLiteral("2"), QStringLiteral("y"));
        addLines(d, QStringLiteral("R"), open, QStringLiteral("1"), QStringLiteral("n"));
        tx.commit();
    }
    // A fresh line of 101, dispatched and not started.
    void dispatchLine()
    {
        // Status '1' with WaiterQiZhongFlag 'n' is what the start swipe's conditional update
        // matches. BuyItemLsh X1, X2 and so on stays unique through m_lines.
        ws.db().exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, RoomDetailSN, RoomDetailName, DishSN, "
                                    "DishName, Number, Price, Status, isCancel, isCheckOut, isNeedWaiter, isShiftRule, isTime, "
                                    "TimeMuch, WaiterCode, WaiterGroupID, NowShift, WaiterQiZhongFlag, WaiterPzTime, "
                                    "BuyDishDate, BusinessDate, isItemOfSet) VALUES (?, 'KX', 'KX', 'A01', 'A01床', ?, '足疗', "
                                    "1, 98, '1', 'n', 'n', 'y', 'y', 'y', 60, '101', ?, '轮钟', 'n', '09:55', '2024-03-05', "
                                    "'2024-03-05', 'n')"),
                     {QStringLiteral("X%1").arg(++m_lines), sample.footItem, sample.footQueue});
    }
    // Start and end by card; the statements of each swipe.
    QPair<qint64, qint64> round()
    {
        // A new swipe object each round, so each swipe works from the store's rows.
        ServiceCardSwipe s(ws.db(), ws.clock);
        s.businessDate = QStringLiteral("2024-03-05");
        // Counts are reset before each swipe, so the first figure is the start alone and the
        // second the end alone. The second swipe ends the line that the first one started.
        ws.db().resetCounts();
        s.swipe(QStringLiteral("CARD101"));
        const qint64 start = ws.db().statementCount();
        ws.db().resetCounts();
        s.swipe(QStringLiteral("CARD101"));
        return {start, ws.db().statementCount()};
    }

    std::unique_ptr<TestDb> db;
    Workstation ws;
    SampleDispatch sample;
    // Counter behind the dispatched lines' BuyItemLsh.
    int m_lines = 0;
};

// The same swipes by hand: the card, the technician's open lines, the
// notices, the conditional start and the plate; then the card, the lines,
// the notices, the settings, the conditional end, the plate and his other lines.
qint64 bareRound(QSqlDatabase h, const QString &queue, bool pg)
{
    // FOR UPDATE is added only on PostgreSQL; SQLite does not accept that clause.
    const QString lines = QStringLiteral("SELECT * FROM CY_BuyDish WHERE isNeedWaiter = 'y' AND isShiftRule = 'y' AND Status = '1' "
                                         "AND isCancel = 'n' AND isTime = 'y' AND WaiterCode = ? ORDER BY ShowOrder DESC")
                          + (pg ? QStringLiteral(" FOR UPDATE") : QString());
    // Rows read by every statement. They are returned so the reads yield a result the caller
    // keeps.
    qint64 seen = 0;
    // Prepares, binds values by position, executes and steps through every row.
    auto run = [&](const QString &sql, const QVariantList &params) {
        QSqlQuery q(h);
        q.prepare(sql);
        for (const QVariant &v : params)
            q.addBindValue(v);
        q.exec();
        while (q.next())
            ++seen;
    };
    // Pass 0 is the start swipe, pass 1 the end. The card lookup runs outside the transaction and
    // the rest inside one per pass.
    for (int pass = 0; pass < 2; ++pass) {
        run(QStringLiteral("SELECT EmployeSN FROM HR_Employe WHERE ShiftCardCode = ? ORDER BY EmployeSN LIMIT 1"), {"CARD101"});
        h.transaction();
        run(QStringLiteral("SELECT SvrStatus FROM SN_WaiterGroupOrder WHERE WaiterCode = ? ORDER BY WaiterGroupID")
                + (pg ? QStringLiteral(" FOR UPDATE") : QString()),
            {"101"});
        run(lines, {"101"});
        run(QStringLiteral("UPDATE SN_WaiterShiftControl SET Status = 'y' WHERE WaiterCode = ? AND (Status = '1' OR Status = 'n')"),
            {"101"});
        // The start matches only lines not yet started (WaiterQiZhongFlag 'n'), then marks 101
        // busy in the queue with the sixty-minute span from ten to eleven.
        if (pass == 0) {
            run(QStringLiteral("UPDATE CY_BuyDish SET WaiterQiZhongFlag = 'y', SvrStartTime = ?, SvrEndTime = ?, BuyDishDate = ? "
                               "WHERE WaiterCode = ? AND Status = '1' AND WaiterQiZhongFlag = 'n' AND isTime = 'y'"),
                {"10:00", "11:00", "2024-03-05", "101"});
            run(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 1, SvrTime = ? WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                {"10:00-11:00", queue, "101"});
        } else {
            // The end reads the settings row, closes the started lines, frees 101's queue row and
            // then closes every other line of his in Status '1' or '3'.
            run(QStringLiteral("SELECT * FROM SN_config ORDER BY RowID LIMIT 1"), {});
            run(QStringLiteral("UPDATE CY_BuyDish SET Status = '2', Memo = '落钟', WaiterBanCiID = ?, SvrEndTime = ? "
                               "WHERE WaiterCode = ? AND Status = '1' AND isTime = 'y'"),
                {"2024-03-05", "10:00", "101"});
            run(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 0, SvrTime = '' WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                {queue, "101"});
            run(QStringLiteral("UPDATE CY_BuyDish SET Memo = '落钟', Status = '2', WaiterBanCiID = ?, SvrEndTime = ? "
                               "WHERE isNeedWaiter = 'y' AND isShiftRule = 'y' AND isTime = 'y' AND isCancel = 'n' "
                               "AND (Status = '1' OR Status = '3') AND WaiterCode = ?"),
                {"2024-03-05", "10:00", "101"});
        }
        h.commit();
    }
    return seen;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("The kiosk's card start and end of a service against the same statements by hand, and the card window's\n"
                "refresh against its SELECT; 100 open lines of other technicians, 300,000 settled lines\n");
    // The card window's read: every open timed line of any technician, by technician and then
    // ShowOrder descending. It is the bare side of the refresh comparison.
    const QString openSql = QStringLiteral(
        "SELECT BuyItemLsh, WaiterCode, RoomDetailName, WaiterPzTime, SvrStartTime, SvrEndTime, NowShift, DishName, DishCardSn, "
        "AdminName, Operator, Memo, WaiterQiZhongFlag, BuyDishDate, ShowOrder, TimeMuch, Number FROM CY_BuyDish "
        "WHERE isNeedWaiter = 'y' AND isShiftRule = 'y' AND Status = '1' AND isCancel = 'n' AND isTime = 'y' "
        "AND WaiterCode <> '' ORDER BY WaiterCode ASC, ShowOrder DESC");
    for (DbDriver driver : benchDrivers()) {
        // 100 open lines of other technicians and 300,000 settled lines.
        KioskStore k(driver, 100, 300000);
        BareConnection bare(k.db->params());
        const bool pg = driver == DbDriver::Postgres;
        // Numbers the bare side's own lines B1, B2 and so on.
        int bareLines = 0;
        // Collects every timed read's result and is tested at the end, so the results are used.
        qint64 sink = 0;
        QPair<qint64, qint64> counts;
        // Twenty alternating rounds. counts keeps the last kiosk round's statements.
        const Pair swipes = measurePair(
            20,
            [&] {
                k.dispatchLine();
                counts = k.round();
            },
            [&] {
                // The bare side dispatches its own not-started line for 101, so its start pass has
                // a row to match. Its end pass moves all of 101's open lines to Status '2', so the
                // open lines do not pile up from round to round.
                QSqlQuery q(bare.db());
                q.prepare(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, Status, isCancel, isNeedWaiter, "
                                         "isShiftRule, isTime, TimeMuch, Number, WaiterCode, WaiterQiZhongFlag) "
                                         "VALUES (?, 'KB', 'KB', '1', 'n', 'y', 'y', 'y', 60, 1, '101', 'n')"));
                q.addBindValue(QStringLiteral("B%1").arg(++bareLines));
                q.exec();
                sink += bareRound(bare.db(), k.sample.footQueue, pg);
            });
        report(QStringLiteral("card start and end of one service"), driver, swipes, 2.0,
               QStringLiteral("%1 + %2 statements").arg(counts.first).arg(counts.second));

        const QDateTime now = k.ws.clock.now();
        // The refresh is timed over twenty rounds against the plain SELECT. One extra call outside
        // the timing then counts its statements alone.
        const Pair refresh = measurePair(
            20, [&] { sink += loadOpenServices(k.ws.db(), now).size(); }, [&] { sink += readAllRows(bare.db(), openSql); });
        k.ws.db().resetCounts();
        loadOpenServices(k.ws.db(), now);
        report(QStringLiteral("card window refresh"), driver, refresh, 1.5,
               QStringLiteral("%1 statement").arg(k.ws.db().statementCount()));

        QStringList growth;
        // Fresh stores with no history, one round each. Equal counts at 10, 100 and 1,000 open
        // lines show the swipes do not grow with the data.
        for (const int open : {10, 100, 1000}) {
            KioskStore g(driver, open, 0);
            g.dispatchLine();
            const auto c = g.round();
            growth << QStringLiteral("%1 open: %2 + %3").arg(open).arg(c.first).arg(c.second);
        }
        note(QStringLiteral("statements per start + end by open lines: ") + growth.join(QStringLiteral(", ")));
        // sink only adds row counts, so this exit needs a negative count. The test keeps the timed
        // reads' results in use.
        if (sink < 0)
            return 2;
    }
    return exitCode();
}
