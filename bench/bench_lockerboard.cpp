// The locker board's refresh tick: the hires in force marked on the
// lockers, then the chosen type's lockers read for the board, for a type
// of 216 lockers with 10, 100 and 1,000 hires in force among 100,000 ended
// ones, against the same update and read written by hand on a bare
// connection. Every round starts from free lockers, so that every tick
// marks them all. Goals: at most 2 times the bare work, and a statement
// count that does not grow with the hires in force (the marking is one
// statement, however many hires there are).
#include "bench/BenchCommon.h"
#include "customer/LockerBoard.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>
#include <QSqlQuery>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::customer;

namespace {

constexpr int kLockers = 216;
constexpr int kEnded = 100000;

QString lockerCode(int i)
{
    return QStringLiteral("L%1").arg(i % kLockers + 1, 3, 10, QLatin1Char('0'));
}

// Rows in batches of 500 a statement.
void insertHires(Db &db, const QString &prefix, int count, const QString &status, const QDate &today)
{
    Db::Transaction tx(db);
    for (int from = 0; from < count; from += 500) {
        const int n = std::min(500, count - from);
        QString sql = QStringLiteral("INSERT INTO Cs_CabinetHireLog (OpLsh, CabinetCode, CardCode, CardFaceID, ClientName, "
                                     "HireStatus, StartDate, EndDate) VALUES ");
        QVariantList params;
        for (int i = from; i < from + n; ++i) {
            sql += (i == from ? QStringLiteral("") : QStringLiteral(", ")) + QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)");
            const QDate start = status == QLatin1String("y") ? today.addDays(-(i % 20)) : today.addDays(-400 + i % 300);
            params << prefix + QString::number(i).rightJustified(7, QLatin1Char('0')) << lockerCode(i)
                   << QStringLiteral("C%1").arg(i) << QStringLiteral("F%1").arg(i) << QStringLiteral("客人%1").arg(i % 97) << status
                   << start.toString(QStringLiteral("yyyy-MM-dd")) << start.addDays(30).toString(QStringLiteral("yyyy-MM-dd"));
        }
        db.exec(sql, params);
    }
    tx.commit();
}

// The tick by hand: the same marking and the same read of the board.
void bareTick(QSqlDatabase h, const QString &today)
{
    const QString hire = QStringLiteral("FROM Cs_CabinetHireLog h WHERE h.CabinetCode = CY_CabinetDetail.CabinetCode "
                                        "AND h.HireStatus = 'y' AND h.StartDate <= ? AND h.EndDate >= ?");
    const QString first = QStringLiteral(" ORDER BY h.StartDate, h.OpLsh LIMIT 1)");
    bare(h, QStringLiteral("UPDATE CY_CabinetDetail SET Status = 'YD', CurrMemo = (SELECT COALESCE(h.ClientName, '') || ':' || "
                           "COALESCE(h.CardFaceID, '') || CAST(? AS TEXT) || COALESCE(h.StartDate, '') || ' 至 ' || "
                           "COALESCE(h.EndDate, '') ") + hire + first + QStringLiteral(", CardCode = (SELECT h.CardCode ") + hire
             + first + QStringLiteral(", StartDate = (SELECT h.StartDate ") + hire + first
             + QStringLiteral(", EndDate = (SELECT h.EndDate ") + hire + first
             + QStringLiteral(" WHERE Status = 'KX' AND COALESCE(isStop, 'n') = 'n' AND EXISTS (SELECT 1 ") + hire
             + QLatin1Char(')'),
         {QStringLiteral("\r\n"), today, today, today, today, today, today, today, today, today, today});
    readAllRows(h, QStringLiteral("SELECT CabinetCode, Status, CurrMemo, isStop FROM CY_CabinetDetail WHERE CabinetTypeID = ? "
                                  "ORDER BY CabinetCode"),
                {QStringLiteral("BT")});
}

void run(DbDriver driver)
{
    auto t = freshDb(driver);
    test::Workstation ws(*t);
    Db &db = ws.db();
    const QDate today(2024, 3, 5);
    const QString todayText = today.toString(QStringLiteral("yyyy-MM-dd"));
    db.exec(QStringLiteral("INSERT INTO CY_CabinetType (CabinetTypeID, CabinetTypeName) VALUES ('BT', '男宾柜')"));
    {
        Db::Transaction tx(db);
        for (int i = 0; i < kLockers; ++i)
            db.exec(QStringLiteral("INSERT INTO CY_CabinetDetail (CabinetCode, CabinetTypeID, CabinetTypeName, Status, isStop) "
                                   "VALUES (?, 'BT', '男宾柜', 'KX', 'n')"),
                    {lockerCode(i)});
        tx.commit();
    }
    insertHires(db, QStringLiteral("E"), kEnded, QStringLiteral("n"), today);
    BareConnection bareDb(t->params());
    QSqlDatabase h = bareDb.db();
    const auto freeAll = [&] { db.exec(QStringLiteral("UPDATE CY_CabinetDetail SET Status = 'KX', CurrMemo = ''")); };

    int inForce = 0;
    QList<qint64> counts;
    for (const int hires : {10, 100, 1000}) {
        insertHires(db, QStringLiteral("Y%1-").arg(hires), hires - inForce, QStringLiteral("y"), today);
        inForce = hires;
        qint64 statements = 0;
        const Pair p = measurePair(
            10,
            [&] {
                freeAll();
                db.resetCounts();
                LockerBoard board(db);
                board.RefreshCabinetHireStatus(today);
                const QList<LockerBoardEntry> entries = board.lockersOf(QStringLiteral("BT"));
                statements = db.statementCount();
                if (entries.size() != kLockers)
                    qFatal("bench: %lld lockers on the board", qint64(entries.size()));
            },
            [&] {
                freeAll();
                bareTick(h, todayText);
            });
        counts << statements;
        report(QStringLiteral("refresh tick, 216 lockers, %1 hires in force, %2 ended").arg(hires).arg(kEnded), driver, p, 2.0,
               QString::number(statements));
        const int marked = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CabinetDetail WHERE Status = 'YD'")).toInt();
        note(QStringLiteral("lockers marked hired: %1 of %2").arg(marked).arg(kLockers));
    }
    noteGoal(QStringLiteral("statements per tick at 10, 100, 1,000 hires in force: %1, %2, %3")
                 .arg(counts.at(0))
                 .arg(counts.at(1))
                 .arg(counts.at(2)),
             counts.at(0) == counts.at(2));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (DbDriver d : benchDrivers())
        run(d);
    return exitCode();
}
