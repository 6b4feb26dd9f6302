// The front-desk console's full refresh against the bare reads it needs.
// A store of 300 places of one room type, 200 open hands with 600 open
// order lines and a few due reservations; the console's refresh (the
// queue's due reservations, the map read and drawn into the map widget,
// the orphan queue rows, the panel's bookings) is timed against the same
// statements run by hand, on SQLite and, when a server is given, on PostgreSQL.
// It then prints the statements of one refresh at 10, 100, 300 and 1000
// places: the map is read with a fixed number of statements; and the
// refresh's time as the hands of past days pile up in the hand table,
// which stays flat only when the open hands are found without reading them.
#include "bench/BenchCommon.h"
#include "core/DataModules.h"
#include "dispatch/Reservations.h"
#include "frontdesk/ConsoleRefresh.h"
#include "frontdesk/HandRow.h"
#include "frontdesk/ui/RoomMapView.h"
#include "frontdesk/ui/UntMz_Proscenim.h"
#include "tests/fixtures/SampleStore.h"

#include <QApplication>
#include <QSqlQuery>
#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::frontdesk;
using namespace lumba::test;

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(10, 0));

QString placeKey(int i)
{
    return QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
}

// The places of room type "01"; every third of the first places has an
// open hand (two thirds of all when there are enough), each hand three
// lines; every fifteenth place a due reservation, and as many technician
// reservations.
void buildStore(Db &db, int places, int hands)
{
    Db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO CY_DiningRoom (DiningRoomSN, DiningRoomName, MokuanID, ShowOrder) "
                           "VALUES ('01', '沐足大厅', 'MZ', 1), ('02', '贵宾房', 'MR', 2)"));
    for (int i = 0; i < places; ++i)
        db.exec(QStringLiteral("INSERT INTO SN_RoomDetail (RoomDetailSN, RoomDetailName, DiningRoomSN, BedNumber, "
                               "UseBedNumber, CardSN, isStop) VALUES (?, ?, '01', ?, 0, 'n', 'n')"),
                {placeKey(i), placeKey(i), 1 + i % 4});
    // Places of another room type, which the map of "01" leaves out.
    for (int i = 0; i < 50; ++i)
        db.exec(QStringLiteral("INSERT INTO SN_RoomDetail (RoomDetailSN, RoomDetailName, DiningRoomSN, BedNumber, "
                               "UseBedNumber, CardSN, isStop) VALUES (?, ?, '02', 2, 0, 'n', 'n')"),
                {QStringLiteral("V%1").arg(i), QStringLiteral("V%1").arg(i)});
    for (int h = 0; h < hands; ++h) {
        Hand hand;
        hand.KTSN = QStringLiteral("KP2403050%1").arg(h, 3, 10, QLatin1Char('0'));
        hand.YKSN = hand.KTSN;
        hand.RoomDetailSN = placeKey((h * 3 / 2) % places);
        hand.RoomDetailName = hand.RoomDetailSN;
        hand.DiningRoomSN = QStringLiteral("01");
        hand.OpenDate = QStringLiteral("2024-03-05");
        hand.OpenTime = QStringLiteral("09:%1").arg(h % 60, 2, 10, QLatin1Char('0'));
        hand.Status = h % 10 == 9 ? HandStatus::ProvisionalBill : HandStatus::Open;
        hand.HotelID = QStringLiteral("01");
        insertHand(db, hand);
        for (int l = 0; l < 3; ++l)
            db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, RoomDetailSN, DishSN, DishName, Number, "
                                   "Price, Status, isItemOfSet, isCancel, isCheckOut) "
                                   "VALUES (?, ?, ?, ?, '0101', '足疗', 1, 88, '1', 'n', 'n', 'n')"),
                    {QStringLiteral("%1-%2").arg(hand.KTSN).arg(l), hand.KTSN, hand.YKSN, hand.RoomDetailSN});
    }
    for (int i = 0; i < places; i += 15) {
        for (const char *kind : {"CD", "JS"})
            db.exec(QStringLiteral("INSERT INTO Cs_ClientOrderLog (OrderTypeID, Status, ShiftTypeID, WaiterAreaCode, "
                                   "OrderDate, OrderTime, LockSvrDate, LockSvrTime) "
                                   "VALUES (?, '0', 'CW', ?, '2024-03-05', '10:30', '2024-03-05', '09:30')"),
                    {QLatin1String(kind), QString::fromLatin1(kind) == QLatin1String("CD") ? placeKey(i) : QStringLiteral("018")});
    }
    tx.commit();
}

// The statements of one refresh, run by hand on a bare connection: the
// queue upkeep, the three reads of the map, the orphan queue rows cleared
// and the panel's due bookings read; every row read, every column
// converted.
qint64 bareRefresh(QSqlDatabase h)
{
    using namespace dispatch;
    qint64 seen = bareQueueUpkeep(h, kNow);
    seen += readAllRows(h,
                        QStringLiteral("SELECT RoomDetailSN, RoomDetailName, BedNumber, UseBedNumber FROM SN_RoomDetail "
                                       "WHERE DiningRoomSN = ? AND isStop = 'n' ORDER BY RoomDetailSN"),
                        {QStringLiteral("01")});
    seen += readAllRows(h,
                        QStringLiteral("SELECT RoomDetailSN, Status, OpenTime FROM CY_OpenDisk WHERE DiningRoomSN = ? "
                                       "AND isCancel = 'n' AND isCheckout = 'n' AND Status IN ('3', '8') "
                                       "ORDER BY RoomDetailSN, COALESCE(RealDate, OpenDate), OpenTime, YKSN"),
                        {QStringLiteral("01")});
    seen += readAllRows(h,
                        QStringLiteral("SELECT WaiterAreaCode, OrderTime FROM Cs_ClientOrderLog WHERE Status IN ('0', '3') "
                                       "AND OrderTypeID = 'CD' AND %1 ORDER BY LockSvrDate, LockSvrTime, OpLsh")
                            .arg(dueCondition()),
                        dueParams(kNow));
    QSqlQuery(h).exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterGroupID NOT IN (SELECT WaiterGroupID FROM SN_WaiterGroup)"));
    QSqlQuery(h).exec(QStringLiteral("DELETE FROM SN_WaiterGroupBanCi WHERE WaiterGroupID NOT IN (SELECT WaiterGroupID FROM SN_WaiterGroup)"));
    seen += readAllRows(h,
                        QStringLiteral("SELECT OrderTypeID, WaiterAreaCode, Phone, OrderTime FROM Cs_ClientOrderLog "
                                       "WHERE Status IN ('0', '3') AND %1 ORDER BY LockSvrDate, LockSvrTime, OpLsh")
                            .arg(dueCondition()),
                        dueParams(kNow));
    return seen;
}

// Settled hands of past days on the store's places, made by one statement.
void addSettledHands(Db &db, int count, int places)
{
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO CY_OpenDisk (YKSN, KTSN, Status, RoomDetailSN, RoomDetailName, DiningRoomSN, "
                           "DishCardSn, OpenDate, OpenTime, isCancel, isCheckout, HotelID) "
                           "SELECT 'H' || CAST(i AS VARCHAR(12)), 'H' || CAST(i AS VARCHAR(12)), '5', "
                           "'P' || SUBSTR(CAST(10000 + i % ? AS VARCHAR(12)), 2), 'P', '01', CAST(i % 900 AS VARCHAR(12)), "
                           "'2024-02-01', '10:00', 'n', 'y', '01' FROM n"),
            {count, places});
}

// One workstation with its console shown on the store.
struct Console
{
    Console(DbDriver driver, int places, int hands, int settled = 0)
        : db(freshDb(driver)), ws(*db)
    {
        ws.loginAs(QStringLiteral("002"));
        ws.clock.set(kNow);
        buildStore(ws.db(), places, hands);
        if (settled > 0)
            addSettledHands(ws.db(), settled, places);
        console = std::make_unique<TFrmMz_Proscenim>(*ws.ctx);
        console->setAttribute(Qt::WA_DeleteOnClose, false);
        console->resize(1024, 700);
        console->show();
        QCoreApplication::processEvents();
    }
    // Statements of one refresh.
    qint64 refreshStatements()
    {
        ws.db().resetCounts();
        console->ResferDiskTimerTimer();
        return ws.db().statementCount();
    }

    std::unique_ptr<TestDb> db;
    Workstation ws;
    std::unique_ptr<TFrmMz_Proscenim> console;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("The console's full refresh (due reservations, map read and drawn into its widget, orphan queue rows)\n"
                "against its statements run by hand; 300 places, 200 open hands, 600 open lines\n");
    for (DbDriver driver : benchDrivers()) {
        Console c(driver, 300, 200);
        BareConnection bare(c.db->params());
        qint64 sink = 0;
        const Pair p = measurePair(
            30, [&] { c.console->ResferDiskTimerTimer(); }, [&] { sink += bareRefresh(bare.db()); });
        report(QStringLiteral("console refresh, %1 places").arg(c.console->Lv->places().size()), driver, p, 2.0,
               QStringLiteral("%1 statements").arg(c.refreshStatements()));
        QStringList growth;
        for (const int places : {10, 100, 300, 1000}) {
            Console g(driver, places, places * 2 / 3);
            growth << QStringLiteral("%1 places: %2").arg(places).arg(g.refreshStatements());
        }
        note(QStringLiteral("statements per refresh by places on the map: ") + growth.join(QStringLiteral(", ")));
        QStringList byHistory;
        for (const int settled : {0, 20000, 100000, 300000}) {
            Console h(driver, 300, 200, settled);
            const double ms = timeMs([&] {
                for (int i = 0; i < 5; ++i)
                    h.console->ResferDiskTimerTimer();
            }) / 5;
            byHistory << QStringLiteral("%1 settled: %2 ms").arg(settled).arg(ms, 0, 'f', 2);
        }
        note(QStringLiteral("refresh time by settled hands in the table: ") + byHistory.join(QStringLiteral(", ")));
        if (sink < 0)
            return 2;
    }
    return exitCode();
}
