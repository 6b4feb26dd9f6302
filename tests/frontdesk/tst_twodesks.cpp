// Two workstations on one guest. The dispatch dialog, the order window's
// adder, the quick order and the clock room's change of technician race
// for one idle technician, each on its own connection in its own thread,
// round after round: one wins, the other is refused with the dialog's text
// and leaves nothing. Then the commands that change a line the window read
// earlier (quantity, time, technician choice) keep what another workstation
// wrote meanwhile, and a failure inside a command leaves nothing of it.
#include "core/DataModules.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/ServiceClock.h"
#include "dispatch/TimeChange.h"
#include "dispatch/WaiterPlate.h"
#include "frontdesk/OrderEntry.h"
#include "frontdesk/QuickOrder.h"
#include "tests/frontdesk/CatalogueTestSupport.h"
#include "tests/frontdesk/ConsoleFixture.h"
#include "tests/frontdesk/OrderFixture.h"

#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <functional>

using namespace lumba;
using namespace lumba::test;
using orders::OrderLine;

namespace {

const QString kTechnician = QStringLiteral("101");
const QString kServing = QStringLiteral("该技师正在给客人服务,不能上钟!");
const QString kQuickServing = QStringLiteral("101技师未处于空闲状态!");
// The adder lists the free plates when its choice opens: a technician sent
// before that is no longer listed.
const QString kNotListed = QStringLiteral("该技师未在当前队列中,请重输!");

enum class Racer { Dialog, Adder, Quick, Change };

QString racerName(Racer r)
{
    switch (r) {
    case Racer::Dialog:
        return QStringLiteral("dialog");
    case Racer::Adder:
        return QStringLiteral("adder");
    case Racer::Quick:
        return QStringLiteral("quick");
    case Racer::Change:
        return QStringLiteral("change");
    }
    return {};
}

// Startup of a workstation writes the ini file and the environment: one at
// a time.
QMutex startupMutex;

// A workstation in a thread of its own, with its own connection. It runs one
// job per round when released and reports "ok" or the text it was refused
// with.
class DeskThread : public QThread
{
public:
    using Job = std::function<QString(Workstation &)>;
    DeskThread(const TestDb &t, QString name) : m_t(t), m_name(std::move(name)) {}

    // Runs the job in the thread and waits for its answer.
    void post(Job job)
    {
        m_job = std::move(job);
        m_go.release();
    }
    QString answer()
    {
        m_done.acquire();
        return m_answer;
    }
    void stop()
    {
        m_job = nullptr;
        m_go.release();
        wait();
    }
    void waitReady() { m_ready.acquire(); }

protected:
    void run() override
    {
        std::unique_ptr<Workstation> ws;
        {
            QMutexLocker lock(&startupMutex);
            ws = std::make_unique<Workstation>(m_t, m_name);
            ws->loginAs(QStringLiteral("002"));
        }
        m_ready.release();
        for (;;) {
            m_go.acquire();
            if (!m_job)
                break;
            try {
                m_answer = m_job(*ws);
            } catch (const DbError &e) {
                m_answer = QStringLiteral("database: ") + e.message();
            }
            m_done.release();
        }
    }

private:
    const TestDb &m_t;
    QString m_name;
    Job m_job;
    QString m_answer;
    QSemaphore m_go, m_done, m_ready;
};

struct TwoDesks : OrderDesk
{
    TwoDesks()
    {
        addRoomType(db(), QStringLiteral("R9"), QStringLiteral("足疗房"), QStringLiteral("MZ"));
        PlaceSeed b01{QStringLiteral("B01"), QStringLiteral("B01房"), QStringLiteral("R9")};
        b01.BedNumber = 8;
        b01.UseBedNumber = 0;
        addPlace(db(), b01);
        frontdesk::Hand h = handAt(QStringLiteral("KQ1"), QStringLiteral("KQ1"), QStringLiteral("B01"), QStringLiteral("R9"));
        h.isMulKTSN = QStringLiteral("y");
        frontdesk::insertHand(db(), h);
        db().exec(QStringLiteral("UPDATE SN_config SET isOpenHandXd = 'y', isInputCardHao = 'n'"));
    }

    // A new round: every plate idle, no line, no log.
    void resetRound()
    {
        db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 0, SvrShift = '空闲', SvrTime = '', Memo = ''"));
        db().exec(QStringLiteral("DELETE FROM CY_BuyDish"));
        db().exec(QStringLiteral("DELETE FROM SN_ChangeWaiterLog"));
    }
    // A line the dialog dispatches, or a running line of another technician
    // whom the change replaces.
    QString lineFor(Racer r, const QString &other)
    {
        if (r != Racer::Dialog && r != Racer::Change)
            return {};
        OrderLine l = footLine();
        if (r == Racer::Change) {
            l.WaiterCode = other;
            l.WaiterName = other;
            l.NowShift = dispatch::ShiftKind::LunZhong;
            l.WaiterQiZhongFlag = QStringLiteral("y");
            l.SvrStartTime = QStringLiteral("10:00");
            l.SvrEndTime = QStringLiteral("11:00");
            orders::updateOrderLine(db(), l);
            setStatus(sample.footQueue, other, 1, dispatch::ShiftKind::LunZhong);
        }
        return l.BuyItemLsh;
    }

    int runningLinesOf(const QString &code)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE WaiterCode = ? AND Status = '1'"), {code}).toInt();
    }
    int servingPlatesOf(const QString &code)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = ? "
                                          "AND SvrStatus IN (1, 3, 6, 88)"),
                           {sample.footQueue, code})
            .toInt();
    }
};

// What a racer prepared before the race: the open dialog, the quick
// order's list as its window loaded it.
struct Prepared
{
    RecordingHost host;
    std::unique_ptr<dispatch::TechnicianChoice> choice;
    QList<dispatch::WaiterPlate> technicianList;
};

// The screen is opened before the race: the dialog reads its line and
// lists the plates, the quick order loads its list.
DeskThread::Job prepareJob(Racer r, const QString &lineKey, const QString &footQueue, std::shared_ptr<Prepared> p)
{
    return [=](Workstation &w) -> QString {
        if (r == Racer::Dialog || r == Racer::Change) {
            p->choice = std::make_unique<dispatch::TechnicianChoice>(w.ctx->operatorDesk(), w.ctx->prompter, p->host);
            p->choice->open(*orders::readOrderLine(w.db(), lineKey), false);
        } else if (r == Racer::Quick) {
            p->technicianList = frontdesk::listTechnicians(w.db(), footQueue, true, frontdesk::TechnicianFilter::All);
        }
        return QStringLiteral("ready");
    };
}

// The job of one racer: dispatch 101 as it does.
DeskThread::Job raceJob(Racer r, const QString &footItem, const QString &footQueue, std::shared_ptr<Prepared> p)
{
    return [=](Workstation &w) -> QString {
        switch (r) {
        case Racer::Dialog:
        case Racer::Change: {
            if (p->choice->accept(kTechnician))
                return QStringLiteral("ok");
            return w.prompter.last();
        }
        case Racer::Adder: {
            OrderTestHost host(*w.ctx);
            host.technician = kTechnician;
            frontdesk::OrderAdders adders(w.ctx->operatorDesk(), w.ctx->Mz_Dm.get(), host);
            adders.hand = frontdesk::billHands(w.db(), QStringLiteral("KP1")).first();
            adders.BuziDate = QStringLiteral("2024-03-05");
            adders.CurPosName = w.ctx->curPosName;
            if (adders.AddNorItem(footItem, 1, false))
                return QStringLiteral("ok");
            return host.messages.isEmpty() ? w.prompter.last() : host.messages.last();
        }
        case Racer::Quick: {
            frontdesk::QuickOrder quick(w.ctx->operatorDesk(), w.ctx->prompter, *w.ctx->Mz_Dm);
            if (!quick.start(w.ctx->businessDay()))
                return QStringLiteral("quick order did not start");
            frontdesk::QuickOrderForm f;
            f.itemCode = footItem;
            f.waiterCodes = kTechnician;
            f.placeCode = QStringLiteral("B01");
            f.womenText = QStringLiteral("1");
            f.menText = QStringLiteral("0");
            f.shiftKind = dispatch::ShiftKind::LunZhong;
            f.waiterGroupId = footQueue;
            f.technicianList = p->technicianList;
            w.prompter.answers = {true, true, true};
            if (quick.SaveDispatch(f).saved)
                return QStringLiteral("ok");
            return w.prompter.last();
        }
        }
        return {};
    };
}

bool isRefusalOf(Racer r, const QString &text)
{
    if (r == Racer::Quick)
        return text == kQuickServing;
    return text == kServing || (r == Racer::Adder && text == kNotListed);
}

// Both desks, stopped whatever way the test leaves.
struct DeskPair
{
    DeskPair(const TestDb &t) : a(t, QStringLiteral("PC-A")), b(t, QStringLiteral("PC-B"))
    {
        a.start();
        a.waitReady();
        b.start();
        b.waitReady();
    }
    ~DeskPair()
    {
        a.stop();
        b.stop();
    }
    DeskThread a, b;
};

} // namespace

Q_DECLARE_METATYPE(Racer)

class TestTwoDesks : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }

    void oneTechnicianTwoLines_data();
    void oneTechnicianTwoLines();
    void quantityKeepsTheClockRoomsColumns();
    void timeChangeKeepsTheClockRoomsColumns();
    void technicianChoiceOnAnOldCopy();
    void choiceRefusedWhenTheLineChanged();
    void failureAfterTheQueueMoveLeavesNothing();
    void failureAfterTheAddClockLineLeavesNothing();
    void addClockOnALineEndedMeanwhile();
};

void TestTwoDesks::oneTechnicianTwoLines_data()
{
    QTest::addColumn<Racer>("first");
    QTest::addColumn<Racer>("second");
    QTest::newRow("dialog and dialog") << Racer::Dialog << Racer::Dialog;
    QTest::newRow("dialog and adder") << Racer::Dialog << Racer::Adder;
    QTest::newRow("adder and quick order") << Racer::Adder << Racer::Quick;
    QTest::newRow("quick order and change") << Racer::Quick << Racer::Change;
    QTest::newRow("change and dialog") << Racer::Change << Racer::Dialog;
}

// Two workstations send 101 at once, over many rounds: one running line,
// one serving plate; the other is refused and wrote nothing.
void TestTwoDesks::oneTechnicianTwoLines()
{
    QFETCH(Racer, first);
    QFETCH(Racer, second);
    TwoDesks d;
    d.db().exec(QStringLiteral("INSERT INTO SN_LocalConfig (CurPosName) SELECT 'PC-A' WHERE NOT EXISTS "
                               "(SELECT 1 FROM SN_LocalConfig WHERE CurPosName = 'PC-A')"));
    d.db().exec(QStringLiteral("INSERT INTO SN_LocalConfig (CurPosName) SELECT 'PC-B' WHERE NOT EXISTS "
                               "(SELECT 1 FROM SN_LocalConfig WHERE CurPosName = 'PC-B')"));
    DeskPair desks(d.t);
    DeskThread &a = desks.a;
    DeskThread &b = desks.b;

    const int rounds = 12;
    for (int round = 0; round < rounds; ++round) {
        d.resetRound();
        const QString lineA = d.lineFor(first, QStringLiteral("104"));
        const QString lineB = d.lineFor(second, QStringLiteral("105"));
        const int linesBefore = d.allLines();
        auto pa = std::make_shared<Prepared>();
        auto pb = std::make_shared<Prepared>();
        a.post(prepareJob(first, lineA, d.sample.footQueue, pa));
        b.post(prepareJob(second, lineB, d.sample.footQueue, pb));
        QCOMPARE(a.answer(), QStringLiteral("ready"));
        QCOMPARE(b.answer(), QStringLiteral("ready"));
        a.post(raceJob(first, d.sample.footItem, d.sample.footQueue, pa));
        b.post(raceJob(second, d.sample.footItem, d.sample.footQueue, pb));
        const QString ra = a.answer();
        const QString rb = b.answer();
        const QString where = QStringLiteral("round %1 %2/%3: %4 | %5")
                                  .arg(round)
                                  .arg(racerName(first), racerName(second), ra, rb);
        QVERIFY2((ra == QLatin1String("ok")) != (rb == QLatin1String("ok")), qPrintable(where));
        const bool aWon = ra == QLatin1String("ok");
        QVERIFY2(isRefusalOf(aWon ? second : first, aWon ? rb : ra), qPrintable(where));
        QVERIFY2(d.runningLinesOf(kTechnician) == 1, qPrintable(where));
        QCOMPARE(d.servingPlatesOf(kTechnician), 1);
        // The loser's line, if it had one, is as it was; a new line only
        // for a winner that adds one.
        const Racer loser = aWon ? second : first;
        const QString loserLine = aWon ? lineB : lineA;
        if (!loserLine.isEmpty())
            QCOMPARE(orders::readOrderLine(d.db(), loserLine)->WaiterCode,
                     loser == Racer::Change ? (aWon ? QStringLiteral("105") : QStringLiteral("104")) : QString());
        const Racer winner = aWon ? first : second;
        const bool adds = winner == Racer::Adder || winner == Racer::Quick;
        QCOMPARE(d.allLines(), linesBefore + (adds ? 1 : 0));
        QCOMPARE(d.count(QStringLiteral("SN_ChangeWaiterLog")), winner == Racer::Change ? 1 : 0);
        // The replaced technician of a losing change still serves.
        if (loser == Racer::Change)
            QCOMPARE(d.servingPlatesOf(aWon ? QStringLiteral("105") : QStringLiteral("104")), 1);
        // The prepared screens go with their desk's thread.
        a.post([pa](Workstation &) {
            pa->choice.reset();
            return QString();
        });
        b.post([pb](Workstation &) {
            pb->choice.reset();
            return QString();
        });
        a.answer();
        b.answer();
    }
}

namespace {

// The clock room's workstation on the same database.
struct ClockRoom
{
    explicit ClockRoom(const TestDb &t) : ws(t, QStringLiteral("CLOCKPC")) { ws.loginAs(QStringLiteral("002")); }
    Workstation ws;
};

OrderLine dispatched(TwoDesks &d, const QString &code, bool timed = true)
{
    OrderLine l = d.footLine();
    l.KTSN = l.YKSN = QStringLiteral("KP1");
    l.WaiterCode = code;
    l.WaiterName = code;
    l.NowShift = dispatch::ShiftKind::LunZhong;
    l.isTime = timed ? QStringLiteral("y") : QStringLiteral("n");
    l.SvrStartTime = l.SvrEndTime = l.WaiterPzTime = QStringLiteral("00:00");
    orders::updateOrderLine(d.db(), l);
    d.setStatus(d.sample.footQueue, code, 1, dispatch::ShiftKind::LunZhong);
    return l;
}

} // namespace

// The window read the line; the clock room starts its clock, or stops it.
// The quantity change writes its columns and the clock room's stay.
void TestTwoDesks::quantityKeepsTheClockRoomsColumns()
{
    TwoDesks d;
    ClockRoom room(d.t);
    const OrderLine windowCopy = dispatched(d, QStringLiteral("102"));

    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 5)));
    room.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 5)));
    QVERIFY(dispatch::ServiceClock(room.ws.db(), room.ws.clock).start(*orders::readOrderLine(room.ws.db(), windowCopy.BuyItemLsh)).done);

    OrderLine line = windowCopy;
    QVERIFY(frontdesk::setLineQuantity(d.ws.db(), d.ws.ctx->clock, d.ws.ctx->session.employeName(), line, 2, QStringLiteral("A01")));
    OrderLine stored = *orders::readOrderLine(d.db(), windowCopy.BuyItemLsh);
    QCOMPARE(stored.Number, 2.0);
    QCOMPARE(stored.WaiterQiZhongFlag, QStringLiteral("y"));
    QCOMPARE(stored.SvrStartTime, QStringLiteral("10:05"));
    // The end follows the start the clock room wrote, not the window's copy.
    QCOMPARE(stored.SvrEndTime, QStringLiteral("12:05"));
    QCOMPARE(line.SvrEndTime, QStringLiteral("12:05"));

    // Now the clock room stops it; a further change keeps the stop.
    QVERIFY(dispatch::ServiceClock(room.ws.db(), room.ws.clock)
                .stop(QStringLiteral("2024-03-05"), *orders::readOrderLine(room.ws.db(), windowCopy.BuyItemLsh))
                .done);
    line = windowCopy;
    QVERIFY(frontdesk::setLineQuantity(d.ws.db(), d.ws.ctx->clock, d.ws.ctx->session.employeName(), line, 3, QStringLiteral("A01")));
    stored = *orders::readOrderLine(d.db(), windowCopy.BuyItemLsh);
    QCOMPARE(stored.Number, 3.0);
    QCOMPARE(stored.Status, QStringLiteral("2"));
    QCOMPARE(stored.Memo, QStringLiteral("落钟"));
    QCOMPARE(stored.WaiterQiZhongFlag, QStringLiteral("y"));
    QCOMPARE(stored.SvrStartTime, QStringLiteral("10:05"));
    QCOMPARE(stored.Operator, d.ws.ctx->session.employeName());
}

// The window changes the start time of a line whose clock the clock room
// started meanwhile (the start stays the window's, the flag the room's), and
// is refused on a line the room stopped meanwhile.
void TestTwoDesks::timeChangeKeepsTheClockRoomsColumns()
{
    TwoDesks d;
    ClockRoom room(d.t);
    const OrderLine windowCopy = dispatched(d, QStringLiteral("102"));
    room.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 5)));
    QVERIFY(dispatch::ServiceClock(room.ws.db(), room.ws.clock).start(windowCopy).done);
    const QString memo = orders::readOrderLine(d.db(), windowCopy.BuyItemLsh)->Memo;

    OrderLine line = windowCopy;
    dispatch::TimeChangeInput in;
    in.kind = dispatch::TimeKind::Start;
    in.typed = QStringLiteral("10:00");
    in.minutes = 60;
    in.date = QDate(2024, 3, 5);
    QCOMPARE(dispatch::TimeChange(d.db(), d.ws.clock).apply(line, in), QString());
    OrderLine stored = *orders::readOrderLine(d.db(), windowCopy.BuyItemLsh);
    QCOMPARE(stored.SvrStartTime, QStringLiteral("10:00"));
    QCOMPARE(stored.SvrEndTime, QStringLiteral("11:00"));
    QCOMPARE(stored.WaiterQiZhongFlag, QStringLiteral("y"));
    QCOMPARE(stored.Status, QStringLiteral("1"));
    QCOMPARE(stored.Memo, memo);

    // Stopped by the clock room: the window's old copy changes nothing.
    QVERIFY(dispatch::ServiceClock(room.ws.db(), room.ws.clock).stop(QStringLiteral("2024-03-05"), stored).done);
    const OrderLine stopped = *orders::readOrderLine(d.db(), windowCopy.BuyItemLsh);
    line = windowCopy;
    in.typed = QStringLiteral("09:30");
    QCOMPARE(dispatch::TimeChange(d.db(), d.ws.clock).apply(line, in), dispatch::clocktext::Stopped);
    stored = *orders::readOrderLine(d.db(), windowCopy.BuyItemLsh);
    QCOMPARE(stored.Status, QStringLiteral("2"));
    QCOMPARE(stored.Memo, QStringLiteral("落钟"));
    QCOMPARE(stored.SvrStartTime, stopped.SvrStartTime);
    QCOMPARE(stored.SvrEndTime, stopped.SvrEndTime);
}

// F7 and the clock room's dispatch opener change the technician of a line
// whose clock another workstation added to or started after the window
// read it: the choice's columns are written, the times and flags of the
// other stay (the change of technician does not reset times here).
void TestTwoDesks::technicianChoiceOnAnOldCopy()
{
    TwoDesks d;
    ClockRoom room(d.t);
    d.setRules({{"isChangeWaiterTime", "n"}});
    const OrderLine windowCopy = dispatched(d, QStringLiteral("102"));
    // Meanwhile the clock room marks the line as extended and writes a memo.
    room.ws.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isInphase = 'y', Memo = '加钟中', DishMemo = '客人要求' "
                                     "WHERE BuyItemLsh = ?"),
                      {windowCopy.BuyItemLsh});
    RecordingHost host;
    dispatch::TechnicianChoice choice(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, host);
    choice.open(windowCopy, false);
    QVERIFY(choice.accept(QStringLiteral("103")));
    const OrderLine stored = *orders::readOrderLine(d.db(), windowCopy.BuyItemLsh);
    QCOMPARE(stored.WaiterCode, QStringLiteral("103"));
    QCOMPARE(stored.isInphase, QStringLiteral("y"));
    QCOMPARE(stored.Memo, QStringLiteral("加钟中"));
    QCOMPARE(stored.DishMemo, QStringLiteral("客人要求"));
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("103")), 1);
    QCOMPARE(d.count(QStringLiteral("SN_ChangeWaiterLog")), 1);
}

// The clock room started the clock after the window read the line: the
// choice decided on an unstarted service and is refused; nothing of it
// remains (no plate moved, no log, the clock room's start intact).
void TestTwoDesks::choiceRefusedWhenTheLineChanged()
{
    TwoDesks d;
    ClockRoom room(d.t);
    const OrderLine windowCopy = dispatched(d, QStringLiteral("102"));
    room.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 5)));
    QVERIFY(dispatch::ServiceClock(room.ws.db(), room.ws.clock).start(windowCopy).done);
    RecordingHost host;
    dispatch::TechnicianChoice choice(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, host);
    choice.open(windowCopy, false);
    QVERIFY(!choice.accept(QStringLiteral("103")));
    QCOMPARE(d.ws.prompter.last(), dispatch::kLineChangedMeanwhile);
    const OrderLine stored = *orders::readOrderLine(d.db(), windowCopy.BuyItemLsh);
    QCOMPARE(stored.WaiterCode, QStringLiteral("102"));
    QCOMPARE(stored.WaiterQiZhongFlag, QStringLiteral("y"));
    QCOMPARE(stored.SvrStartTime, QStringLiteral("10:05"));
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("103")), 0);
    QCOMPARE(d.count(QStringLiteral("SN_ChangeWaiterLog")), 0);
}

namespace {

// Makes every insert of an order line fail, as a lost connection would
// between the queue move and the line write.
void failLineInserts(Db &db, const QString &table)
{
    if (db.isPostgres()) {
        db.exec(QStringLiteral("CREATE FUNCTION injected_failure() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION 'injected failure'; END; $$ LANGUAGE plpgsql"));
        db.exec(QStringLiteral("CREATE TRIGGER injected_failure BEFORE INSERT ON %1 FOR EACH ROW "
                               "EXECUTE FUNCTION injected_failure()")
                    .arg(table));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER injected_failure BEFORE INSERT ON %1 "
                               "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                    .arg(table));
    }
}

void failLineUpdates(Db &db)
{
    if (db.isPostgres()) {
        db.exec(QStringLiteral("CREATE FUNCTION injected_update_failure() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION 'injected failure'; END; $$ LANGUAGE plpgsql"));
        db.exec(QStringLiteral("CREATE TRIGGER injected_update_failure BEFORE UPDATE ON CY_BuyDish FOR EACH ROW "
                               "EXECUTE FUNCTION injected_update_failure()"));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER injected_update_failure BEFORE UPDATE ON CY_BuyDish "
                               "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    }
}

} // namespace

// The order window's adder and the dispatch opener fail after the plate
// was placed (a 留牌 dispatch also takes the booking): nothing remains.
void TestTwoDesks::failureAfterTheQueueMoveLeavesNothing()
{
    TwoDesks d;
    // 101 is booked outside the house and his plate reserved.
    d.db().exec(QStringLiteral("INSERT INTO Cs_ClientOrderLog (OrderTypeID, WaiterAreaCode, OrderDate, ShiftTypeID, Status, "
                               "LockSvrDate, LockSvrTime) VALUES ('JS', '101', '2024-03-05', 'CW', '3', '2024-03-05', '09:00')"));
    d.setStatus(d.sample.footQueue, kTechnician, 4, QStringLiteral("场外倒牌"));
    dispatch::RotationQueue(d.db(), d.ws.clock).ApplyDueReservations();
    const QString booking = d.db().scalar(QStringLiteral("SELECT Status FROM Cs_ClientOrderLog WHERE WaiterAreaCode = '101'")).toString();

    // The adder: the line's insert fails.
    failLineInserts(d.db(), QStringLiteral("CY_BuyDish"));
    OrderTestHost host(*d.ws.ctx);
    host.technician = kTechnician;
    frontdesk::OrderAdders adders(d.ws.ctx->operatorDesk(), d.ws.ctx->Mz_Dm.get(), host);
    adders.hand = frontdesk::billHands(d.db(), QStringLiteral("KP1")).first();
    adders.BuziDate = QStringLiteral("2024-03-05");
    const int lines = d.allLines();
    // 留牌 is taken from the reserved row's click.
    host.shiftKind = dispatch::ShiftKind::LiuPai;
    QVERIFY_THROWS_EXCEPTION(DbError, adders.AddNorItem(d.sample.footItem, 1, false));
    QCOMPARE(d.allLines(), lines);
    QCOMPARE(d.status(d.sample.footQueue, kTechnician), 4);
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT Status FROM Cs_ClientOrderLog WHERE WaiterAreaCode = '101'")).toString(), booking);

    // The dispatch opener on a line in the database: its update fails.
    d.db().exec(d.db().isPostgres() ? QStringLiteral("DROP TRIGGER injected_failure ON CY_BuyDish")
                                    : QStringLiteral("DROP TRIGGER injected_failure"));
    const OrderLine l = d.footLine();
    failLineUpdates(d.db());
    RecordingHost choiceHost;
    dispatch::TechnicianChoice choice(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, choiceHost);
    choice.open(l, false);
    choice.setShiftKind(dispatch::ShiftKind::LiuPai);
    QVERIFY_THROWS_EXCEPTION(DbError, choice.accept(kTechnician));
    QCOMPARE(d.status(d.sample.footQueue, kTechnician), 4);
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT Status FROM Cs_ClientOrderLog WHERE WaiterAreaCode = '101'")).toString(), booking);
    QCOMPARE(orders::readOrderLine(d.db(), l.BuyItemLsh)->WaiterCode, QString());
    QVERIFY(!choice.accepted());
}

// The add clock fails after its new line was inserted (the parent's link
// cannot be written): no orphan line, the plate as it was.
void TestTwoDesks::failureAfterTheAddClockLineLeavesNothing()
{
    TwoDesks d;
    const OrderLine parent = dispatched(d, QStringLiteral("102"));
    dispatch::AddClockRequest request;
    request.at = d.adders.place();
    request.selected = parent;
    const dispatch::AddClockDraft draft = dispatch::AddClock(d.db(), d.ws.clock).draft(request);
    QVERIFY(draft.ok());
    OrderLine added = draft.line;
    QVERIFY(dispatch::confirmAddClockLine(added).isEmpty());
    const QString plateTime = d.db().scalar(QStringLiteral("SELECT SvrTime FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? "
                                                           "AND WaiterCode = '102'"),
                                            {d.sample.footQueue})
                                  .toString();
    const int lines = d.allLines();
    failLineUpdates(d.db());
    QVERIFY_THROWS_EXCEPTION(DbError, dispatch::AddClock(d.db(), d.ws.clock).finish(draft.parent, added, {{0, 4, 118}, {}}));
    QCOMPARE(d.allLines(), lines);
    QVERIFY(!orders::readOrderLine(d.db(), added.BuyItemLsh));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT SvrTime FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = '102'"),
                           {d.sample.footQueue})
                 .toString(),
             plateTime);
}

// The clock room ended the line while the add-time dialog was open here:
// the add clock is refused and writes nothing.
void TestTwoDesks::addClockOnALineEndedMeanwhile()
{
    TwoDesks d;
    ClockRoom room(d.t);
    const OrderLine parent = dispatched(d, QStringLiteral("102"));
    dispatch::AddClockRequest request;
    request.at = d.adders.place();
    request.selected = parent;
    const dispatch::AddClockDraft draft = dispatch::AddClock(d.db(), d.ws.clock).draft(request);
    OrderLine added = draft.line;
    QVERIFY(dispatch::confirmAddClockLine(added).isEmpty());
    room.ws.db().exec(QStringLiteral("UPDATE CY_BuyDish SET Status = '2', Memo = '落钟' WHERE BuyItemLsh = ?"), {parent.BuyItemLsh});
    const int lines = d.allLines();
    QCOMPARE(dispatch::AddClock(d.db(), d.ws.clock).finish(draft.parent, added, {{0, 4, 118}, {}}),
             dispatch::clocktext::AddParentChanged);
    QCOMPARE(d.allLines(), lines);
    QCOMPARE(orders::readOrderLine(d.db(), parent.BuyItemLsh)->ParentBuyItemSN, parent.ParentBuyItemSN);
}

QTEST_GUILESS_MAIN(TestTwoDesks)
#include "tst_twodesks.moc"
