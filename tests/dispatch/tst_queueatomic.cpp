// The queue engine's routines are all-or-nothing and safe when two
// workstations move one queue at the same time.
#include "dispatch/Reservations.h"
#include "dispatch/RotationQueue.h"
#include "tests/dispatch/QueueFixture.h"

#include <QSet>
#include <QTest>
#include <QThread>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// Makes every change of a plate in the body queue ("02") fail, as a broken
// connection or a full disk would in the middle of a placement.
void failUpdatesOfBodyQueue(Db &db)
{
    if (db.isPostgres()) {
        db.exec(QStringLiteral("CREATE FUNCTION injected_failure() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION 'injected failure'; END; $$ LANGUAGE plpgsql"));
        db.exec(QStringLiteral("CREATE TRIGGER injected_failure BEFORE UPDATE ON SN_WaiterGroupOrder FOR EACH ROW "
                               "WHEN (NEW.WaiterGroupID = '02') EXECUTE FUNCTION injected_failure()"));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER injected_failure BEFORE UPDATE ON SN_WaiterGroupOrder "
                               "WHEN NEW.WaiterGroupID = '02' BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    }
}

} // namespace

class TestQueueAtomic : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void failedPlacementLeavesQueuesAsTheyWere();
    void failureInsideCallersTransaction();
    void twoWorkstationsPlaceInOneQueue();
};

// 104 is dispatched as a kept plate with an outside booking; his plate in
// the foot queue is moved and the booking taken before the body queue,
// where his plate is made to fail, is reached.
void TestQueueAtomic::failedPlacementLeavesQueuesAsTheyWere()
{
    QueueDesk d;
    d.setRules({{"isWaiterEndTimeOrder", "p"}, {"CwLiuPaiShift", "WeiPai"}, {"OtherWaiterGroupOrder", "FP"}});
    d.db->exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode, SvrStatus, SvrOrder) "
                              "VALUES (?, '104', 0, 4)"),
               {d.sample.bodyQueue});
    const QString foot = d.queueText(d.sample.footQueue, true);
    const QString body = d.queueText(d.sample.bodyQueue, true);
    QCOMPARE(d.sample.bodyQueue, QStringLiteral("02"));
    failUpdatesOfBodyQueue(*d.db);

    RotationQueue q(*d.db, d.clock);
    QVERIFY_THROWS_EXCEPTION(DbError, q.QueueWaiterOnAssign(QStringLiteral("2024-03-05"),
                                                            plateService(d.sample.footQueue, QStringLiteral("104"), ShiftKind::LiuPai,
                                                                    ShiftKind::OutsideLiuPai)));
    QCOMPARE(d.queueText(d.sample.footQueue, true), foot);
    QCOMPARE(d.queueText(d.sample.bodyQueue, true), body);
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("104")).SvrShift, QStringLiteral("空闲"));
    QCOMPARE(d.bookingStatus(d.sample.outsideBooking), ClientOrderStatus::Booked);

    // The connection is usable afterwards, and a clock start that fails the
    // same way changes nothing either.
    QVERIFY_THROWS_EXCEPTION(DbError, q.SetWaiterOnService(ServiceMoment::ClockStarted,
                                                           plateService(d.sample.footQueue, QStringLiteral("104"), ShiftKind::LunZhong)));
    QCOMPARE(d.queueText(d.sample.footQueue, true), foot);
}

// The engine runs on the caller's transaction as a part of it: its failure
// undoes only its own work, and what the caller wrote before stays.
void TestQueueAtomic::failureInsideCallersTransaction()
{
    QueueDesk d;
    d.setRules({{"isWaiterEndTimeOrder", "p"}, {"OtherWaiterGroupOrder", "YP"}});
    const QString foot = d.queueText(d.sample.footQueue, true);
    QCOMPARE(d.sample.bodyQueue, QStringLiteral("02"));
    failUpdatesOfBodyQueue(*d.db);
    {
        Db::Transaction tx(*d.db);
        d.db->exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, WaiterCode) VALUES ('L1', 'K1', 'K1', '101')"));
        RotationQueue q(*d.db, d.clock);
        QVERIFY_THROWS_EXCEPTION(DbError, q.QueueWaiterOnAssign(QStringLiteral("2024-03-05"),
                                                                plateService(d.sample.footQueue, QStringLiteral("101"),
                                                                        ShiftKind::LunZhong)));
        tx.commit();
    }
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE BuyItemLsh = 'L1'")).toInt(), 1);
    QCOMPARE(d.queueText(d.sample.footQueue, true), foot);
}

// Two workstations send out the plates of one queue, each his own half,
// at the same time, under order by dispatch time: every placement
// renumbers the whole queue. Afterwards the numbers are 1 to n, each once.
void TestQueueAtomic::twoWorkstationsPlaceInOneQueue()
{
    QueueDesk d;
    d.setRules({{"isWaiterEndTimeOrder", "p"}});
    const int plates = 30;
    QStringList all, first, second;
    for (int i = 1; i <= plates; ++i) {
        const QString code = QStringLiteral("W%1").arg(i, 2, 10, QLatin1Char('0'));
        all << code + QLatin1Char(':') + QString::number(i);
        (i % 2 ? first : second) << code;
    }
    d.setQueue(QStringLiteral("Q"), all.join(QLatin1Char(' ')));

    auto sendOut = [](const QStringList &codes) {
        return [codes](RotationQueue &q) {
            for (const QString &code : codes)
                q.QueueWaiterOnAssign(QStringLiteral("2024-03-05"), plateService(QStringLiteral("Q"), code, ShiftKind::LunZhong));
        };
    };
    DeskThread a(d.t.params(), QStringLiteral("desk-a"), d.clock, sendOut(first));
    DeskThread b(d.t.params(), QStringLiteral("desk-b"), d.clock, sendOut(second));
    a.start();
    b.start();
    QVERIFY(a.wait(120000));
    QVERIFY(b.wait(120000));
    QCOMPARE(a.error, QString());
    QCOMPARE(b.error, QString());

    QSet<int> numbers;
    for (const WaiterPlate &p : readQueue(*d.db, QStringLiteral("Q"))) {
        QCOMPARE(p.SvrStatus, 1);
        numbers.insert(p.SvrOrder);
    }
    QCOMPARE(numbers.size(), plates);
    for (int i = 1; i <= plates; ++i)
        QVERIFY2(numbers.contains(i), qPrintable(QStringLiteral("number %1 missing").arg(i)));
}

QTEST_GUILESS_MAIN(TestQueueAtomic)
#include "tst_queueatomic.moc"
