// The clock room's refresh against the bare reads it needs. The clock room
// stays open all day and reloads its three line lists and its plates and
// due bookings on two timers, while the order-line table keeps every line
// a store ever sold. A store with 200 running technician lines (some
// alerted, some past their end) and a history of settled lines: one tick
// of both timers (the automatic end of expired services included) is timed
// against the same statements run by hand on a bare connection, on SQLite and,
// when a server is given, on PostgreSQL. It then prints the statements of
// one tick at 10, 100 and 500 running lines, and the tick's time as the
// history grows, which stays flat only when the running lines are found
// without reading the history.
#include "bench/BenchCommon.h"
#include "dispatch/ClockRoom.h"
#include "dispatch/Reservations.h"
#include "dispatch/ui/UntMz_WaiterConsole.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

const QDate kDay(2024, 3, 5);
const QDateTime kNow(kDay, QTime(15, 0));

// Lines generated in the database by one statement each, so that a large
// history is quick to make: `count` lines numbered from 1 with the key
// prefix, the status, settled flag, alert flag and times given.
void addLines(Db &db, const QString &prefix, int count, const QString &status, const QString &checkedOut,
              const QString &alerted, const QString &start, const QString &end, const QString &date)
{
    db.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, RoomDetailSN, RoomDetailName, DishSN, DishName, Number, Price, "
                "Status, isCancel, isCheckOut, isNeedWaiter, isShiftRule, isTime, TimeMuch, WaiterCode, WaiterName, "
                "WaiterGroupID, NowShift, WaiterQiZhongFlag, WaiterPzTime, SvrStartTime, SvrEndTime, BuyDishDate, "
                "BusinessDate, isPopAlertFlg, isItemOfSet) "
                "SELECT ? || CAST(i AS VARCHAR(12)), 'KP' || CAST(i AS VARCHAR(12)), 'KP' || CAST(i AS VARCHAR(12)), "
                "'P01', 'A01床', 'F01', '足疗', 1, 98, ?, 'n', ?, 'y', 'y', 'y', 60, "
                "CAST(100 + i % 6 AS VARCHAR(12)), '技师', 'Q1', '轮钟', 'y', ?, ?, ?, ?, ?, ?, 'n' FROM n"),
            {count, prefix, status, checkedOut, start, start, end, date, date, alerted});
}

// The statements one tick needs, run by hand on a bare connection: the
// queue upkeep, the settings read of the automatic end, and the four reads
// of the lists with every row read and every column converted.
qint64 bareTick(QSqlDatabase h, const QString &queue)
{
    const QString columns = QStringLiteral(
        "BuyItemLsh, WaiterCode, WaiterName, RoomDetailName, WaiterPzTime, SvrStartTime, SvrEndTime, NowShift, DishName, "
        "AdminName, Operator, WaiterGroupID, WaiterQiZhongFlag, BuyDishDate, isTime, TimeMuch, Number");
    const QString running = QStringLiteral("isNeedWaiter = 'y' AND Status = '1' AND isCancel = 'n' AND isShiftRule = 'y'");
    qint64 seen = readAllRows(h, QStringLiteral("SELECT %1 FROM CY_BuyDish WHERE %2 AND COALESCE(isPopAlertFlg, 'n') <> 'y' "
                                                "ORDER BY COALESCE(WaiterQiZhongFlag, ''), COALESCE(SvrEndTime, ''), ShowOrder")
                                     .arg(columns, running));
    seen += readAllRows(h, QStringLiteral("SELECT %1 FROM CY_BuyDish WHERE %2 AND isPopAlertFlg = 'y' AND WaiterQiZhongFlag = 'y' "
                                          "AND isTime = 'y' ORDER BY COALESCE(SvrEndTime, ''), ShowOrder")
                               .arg(columns, running));
    h.transaction();
    seen += readAllRows(h, QStringLiteral("SELECT * FROM SN_config ORDER BY RowID LIMIT 1"));
    h.commit();
    seen += bareQueueUpkeep(h, kNow);
    seen += readAllRows(h, QStringLiteral("SELECT SvrOrder, WaiterCode, Sex, SvrShift, WaiterMemo FROM SN_WaiterGroupOrder "
                                          "WHERE WaiterGroupID = ? AND SvrStatus IN (0, 4, 118) ORDER BY SvrOrder, WaiterCode"),
                        {queue});
    QVariantList due{QStringLiteral("JS"), QStringLiteral("0"), QStringLiteral("3")};
    due << dueParams(kNow);
    seen += readAllRows(h, QStringLiteral("SELECT OpLsh, WaiterAreaCode, Phone, OrderTime, Operator FROM Cs_ClientOrderLog "
                                          "WHERE OrderTypeID = ? AND Status IN (?, ?) AND %1 ORDER BY OpLsh")
                               .arg(dueCondition()),
                        due);
    return seen;
}

// One workstation with the clock room open on a store of `running`
// running lines and `history` settled ones.
struct ClockRoom
{
    ClockRoom(DbDriver driver, int running, int history) : db(freshDb(driver)), ws(*db)
    {
        ws.loginAs(QStringLiteral("001"));
        ws.clock.set(kNow);
        sample = addSampleDispatch(ws.db(), kDay);
        Db &d = ws.db();
        // The store ends services by hand, so lines past their end stay
        // in the time-up list.
        d.exec(QStringLiteral("UPDATE SN_config SET isAuotChangJsStatus = 'n'"));
        Db::Transaction tx(d);
        const QString day = kDay.toString(Qt::ISODate);
        if (history > 0)
            addLines(d, QStringLiteral("H"), history, QStringLiteral("2"), QStringLiteral("y"), QStringLiteral("n"),
                     QStringLiteral("10:00"), QStringLiteral("11:00"), QStringLiteral("2024-02-01"));
        // Running lines: most ahead of their end, a tenth alerted, a tenth
        // alerted and past their end.
        const int alerted = running / 10;
        addLines(d, QStringLiteral("R"), running - 2 * alerted, QStringLiteral("1"), QStringLiteral("n"), QStringLiteral("n"),
                 QStringLiteral("14:30"), QStringLiteral("15:30"), day);
        if (alerted > 0) {
            addLines(d, QStringLiteral("A"), alerted, QStringLiteral("1"), QStringLiteral("n"), QStringLiteral("y"),
                     QStringLiteral("14:20"), QStringLiteral("15:20"), day);
            addLines(d, QStringLiteral("T"), alerted, QStringLiteral("1"), QStringLiteral("n"), QStringLiteral("y"),
                     QStringLiteral("13:50"), QStringLiteral("14:50"), day);
        }
        tx.commit();
        console = std::make_unique<TFrmMz_WaiterConsole>(*ws.ctx);
        console->setAttribute(Qt::WA_DeleteOnClose, false);
        console->resize(1366, 768);
        console->show();
        QCoreApplication::processEvents();
    }
    // One tick of both timers.
    void tick()
    {
        console->RefreshLineLists();
        console->RefreshPlatesAndReservations();
    }
    qint64 tickStatements()
    {
        ws.db().resetCounts();
        tick();
        return ws.db().statementCount();
    }

    std::unique_ptr<TestDb> db;
    Workstation ws;
    SampleDispatch sample;
    std::unique_ptr<TFrmMz_WaiterConsole> console;
};

// The plan SQLite chooses for the running lines: a search by index, or a
// scan of the whole table.
QString runningLinesPlan(QSqlDatabase h)
{
    QSqlQuery q(h);
    q.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT BuyItemLsh FROM CY_BuyDish WHERE isNeedWaiter = 'y' AND Status = '1' "
                          "AND isCancel = 'n' AND isShiftRule = 'y'"));
    QStringList steps;
    while (q.next())
        steps << q.value(3).toString();
    return steps.join(QStringLiteral("; "));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("One tick of the clock room's two timers (three line lists, expired services, idle plates, due bookings)\n"
                "against its statements run by hand; 200 running lines, 100,000 settled lines\n");
    for (DbDriver driver : benchDrivers()) {
        ClockRoom c(driver, 200, 100000);
        BareConnection bare(c.db->params());
        qint64 sink = 0;
        const Pair p = measurePair(
            20, [&] { c.tick(); }, [&] { sink += bareTick(bare.db(), c.sample.footQueue); });
        report(QStringLiteral("clock room tick, %1 lines shown")
                   .arg(c.console->mdlBeforeAlert->rowCount() + c.console->mdlAlerted->rowCount()
                        + c.console->mdlTimeUp->rowCount()),
               driver, p, 2.0, QStringLiteral("%1 statements").arg(c.tickStatements()));
        if (driver == DbDriver::Sqlite)
            note(QStringLiteral("SQLite plan of the running lines: ") + runningLinesPlan(bare.db()));

        QStringList growth;
        for (const int running : {10, 100, 500}) {
            ClockRoom g(driver, running, 0);
            growth << QStringLiteral("%1 lines: %2").arg(running).arg(g.tickStatements());
        }
        note(QStringLiteral("statements per tick by running lines: ") + growth.join(QStringLiteral(", ")));

        QStringList byHistory;
        for (const int history : {0, 20000, 100000, 300000}) {
            ClockRoom h(driver, 200, history);
            const double ms = timeMs([&] {
                for (int i = 0; i < 5; ++i)
                    h.tick();
            }) / 5;
            byHistory << QStringLiteral("%1 settled: %2 ms").arg(history).arg(ms, 0, 'f', 2);
        }
        note(QStringLiteral("tick time by settled lines in the table: ") + byHistory.join(QStringLiteral(", ")));
        if (sink < 0)
            return 2;
    }
    return exitCode();
}
