// The call announcer's poll against the bare reads it needs. An announcer
// polls every two seconds all day on the database the front desk works on:
// a poll with nothing to announce must cost little more than the reads it
// cannot avoid, and the same few statements however many lines the store
// holds. A store with open lines already announced and 10,000 ended ones,
// over two rest rooms: one idle poll is timed against the same statements
// run by hand on a bare connection, on SQLite and, when a server is given,
// on PostgreSQL. It prints the statements of an idle poll at 10, 100 and
// 1,000 open lines, and of a poll with 10 new calls.
#include "announcer/AnnouncementCycle.h"
#include "announcer/AnnouncerVoice.h"
#include "bench/BenchCommon.h"
#include "core/Clock.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

using namespace lumba;
using namespace lumba::announcer;
using namespace lumba::bench;
using namespace lumba::test;

namespace {

// Says nothing: the poll is measured, not the sound.
class SilentVoice : public AnnouncerVoice
{
public:
    void speak(const QString &) override { ++said; }
    void play(const QString &) override { ++said; }
    void delay(int) override {}
    int said = 0;
};

// `count` order lines calling technicians 101 to 140 (rooms R1 and R2 by
// turns), numbered from `from` with the key prefix, in the state given.
void addLines(Db &db, const QString &prefix, int count, const QString &status, const QString &flag)
{
    db.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, RoomDetailSN, DishName, Status, isCancel, isNeedWaiter, "
                "WaiterCode, NowShift, isZFAudio, isZFInform, isZFPrint) "
                "SELECT ? || CAST(i AS VARCHAR(12)), 'KP' || CAST(i AS VARCHAR(12)), '205', '足疗', ?, 'n', 'y', "
                "CAST(101 + i % 40 AS VARCHAR(12)), '轮钟', ?, ?, ? FROM n"),
            {count, prefix, status, flag, flag, flag});
}

struct Store
{
    Store(DbDriver driver, int open) : testDb(freshDb(driver)), db(connectSampleStore(*testDb))
    {
        Db::Transaction tx(*db);
        db->exec(QStringLiteral("INSERT INTO SN_WaiterRoom (WaiterRoomID, WaiterRoomName) VALUES ('R1', '一号'), ('R2', '二号')"));
        for (int i = 0; i < 40; ++i)
            db->exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, isWaiter, WaiterRoomID) VALUES (?, ?, 'y', ?)"),
                     {QString::number(101 + i), QStringLiteral("技师"), i % 2 ? QStringLiteral("R1") : QStringLiteral("R2")});
        addLines(*db, QStringLiteral("H"), 10000, QStringLiteral("2"), QStringLiteral("y"));
        addLines(*db, QStringLiteral("O"), open, QStringLiteral("1"), QStringLiteral("y"));
        tx.commit();
        db->exec(QStringLiteral("ANALYZE"));
        settings.isLocalVoice = QStringLiteral("y");
        settings.iSpeechType = QStringLiteral("WR");
        settings.WaiterOnDutyWavFormat = QStringLiteral("1");
        settings.iVoiveTimes = 1;
        cycle = std::make_unique<AnnouncementCycle>(*db, [this] { return settings; }, voice, QStringLiteral("R1"),
                                                    QString(), clock);
        cycle->setErrorSink([](const QString &where, const QString &message, const QString &) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(where), qPrintable(message));
        });
    }
    qint64 pollStatements()
    {
        db->resetCounts();
        cycle->WaiterOnDutyTimerTimer();
        return db->statementCount();
    }

    std::unique_ptr<TestDb> testDb;
    std::unique_ptr<Db> db;
    AnnouncerSettings settings;
    SilentVoice voice;
    FixedClock clock;
    std::unique_ptr<AnnouncementCycle> cycle;
};

// The statements of an idle poll, run by hand: the two selections of calls,
// the delete of spoken notices and the selection of new ones, every row
// read.
qint64 bareIdlePoll(QSqlDatabase h)
{
    qint64 seen = readAllRows(
        h,
        QStringLiteral("SELECT A.BuyItemLsh, A.WaiterCode, A.DishName, A.RoomDetailSN, A.NowShift, "
                       "A.BuyDishDate, A.BuyDishTime, A.WaiterPzTime, A.isCheckOut FROM CY_BuyDish A "
                       "JOIN HR_Employe B ON A.WaiterCode = B.EmployeSN "
                       "WHERE A.isNeedWaiter = 'y' AND (A.isZFAudio = 'n' OR A.isZFInform = 'n') AND A.Status = '1' "
                       "AND A.WaiterCode <> '' AND A.isCancel = 'n' AND B.WaiterRoomID = ? ORDER BY A.ShowOrder"),
        {QStringLiteral("R1")});
    seen += readAllRows(
        h,
        QStringLiteral("SELECT A.ShowOrder, A.WaiterCode, A.DishName, A.RoomDetailSN, A.NowShift FROM SN_WaiterShiftControl A "
                       "JOIN HR_Employe B ON A.WaiterCode = B.EmployeSN "
                       "WHERE (A.isZFAudio = 'n' OR A.isZFInform = 'n') AND A.Status = '1' AND B.WaiterRoomID = ? "
                       "ORDER BY A.ShowOrder"),
        {QStringLiteral("R1")});
    QSqlQuery del(h);
    del.exec(QStringLiteral("DELETE FROM Sys_InformInfo WHERE isVoiceed = 'y'"));
    seen += readAllRows(h, QStringLiteral("SELECT RowID, VoiceInfo FROM Sys_InformInfo WHERE isVoiceed = 'n' AND WaiterRoomID = ? "
                                          "ORDER BY RowID"),
                        {QStringLiteral("R1")});
    return seen;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    for (const DbDriver driver : benchDrivers()) {
        Store store(driver, 1000);
        BareConnection bare(store.testDb->params());
        const qint64 idle = store.pollStatements();
        const Pair p = measurePair(
            30, [&] { store.cycle->WaiterOnDutyTimerTimer(); }, [&] { bareIdlePoll(bare.db()); });
        report(QStringLiteral("idle poll, 1,000 open lines announced, 10,000 ended"), driver, p, 1.5,
               QStringLiteral("%1 statements").arg(idle));

        QStringList counts;
        bool fixed = true;
        for (const int open : {10, 100, 1000}) {
            Store s(driver, open);
            const qint64 n = s.pollStatements();
            fixed = fixed && n == idle;
            counts << QStringLiteral("%1 at %2 open lines").arg(n).arg(open);
        }
        noteGoal(QStringLiteral("%1: idle poll statements: %2").arg(driverName(driver), counts.join(QStringLiteral(", "))),
                 fixed);

        // Ten new calls for this room: one mark each besides the fixed ones.
        store.db->exec(QStringLiteral(
                           "UPDATE CY_BuyDish SET isZFAudio = 'n', isZFInform = 'n', isZFPrint = 'n' WHERE BuyItemLsh IN "
                           "(SELECT BuyItemLsh FROM CY_BuyDish A JOIN HR_Employe B ON A.WaiterCode = B.EmployeSN "
                           "WHERE A.Status = '1' AND B.WaiterRoomID = 'R1' ORDER BY A.ShowOrder LIMIT 10)"));
        const int saidBefore = store.voice.said;
        const qint64 busy = store.pollStatements();
        noteGoal(QStringLiteral("%1: poll with 10 new calls: %2 statements (%3 fixed + %4 marks), %5 announced")
                     .arg(driverName(driver))
                     .arg(busy)
                     .arg(idle)
                     .arg(busy - idle)
                     .arg(store.voice.said - saidBefore),
                 busy == idle + 10 && store.voice.said - saidBefore == 10);
    }
    return exitCode();
}
