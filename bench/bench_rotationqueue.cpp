// Placing technicians on service from the rotation queue (a dispatch under
// order by dispatch time) and taking them back at the end of the service
// (order by end time), at 10, 200 and 1,000 plates per queue and 1, 5 and
// 20 queues, every technician holding a plate in each queue: with the other
// queues showing the service in place (YP) and renumbered after the serving
// queue (FP), the heaviest rule.
//
// The bare baseline is the very same statements with the very same values,
// as the queue engine sent them, run by hand on a plain QtSql connection
// (each text prepared once, every row read) against a second database built
// the same way: what is left between the two is the engine's own work.
#include "bench/BenchCommon.h"
#include "core/Clock.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/RotationQueue.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::dispatch;

namespace {

constexpr int kPlacements = 20;
const QString kDate = QStringLiteral("2024-03-05");

QString queueId(int q)
{
    return QStringLiteral("Q%1").arg(q, 2, 10, QLatin1Char('0'));
}

QString waiterCode(int w)
{
    return QStringLiteral("W%1").arg(w, 4, 10, QLatin1Char('0'));
}

// Every queue holds every technician, each queue in another order; every
// seventh plate is stopped.
void buildQueues(Db &db, int queues, int plates)
{
    Db::Transaction tx(db);
    for (int q = 0; q < queues; ++q) {
        db.exec(QStringLiteral("INSERT INTO SN_WaiterGroup (WaiterGroupID, WaiterGroupName, GroupOrder) VALUES (?, ?, ?)"),
                {queueId(q), queueId(q), q});
        for (int i = 0; i < plates; ++i) {
            const int w = (i + q * 7) % plates;
            db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode, waiterName, SvrStatus, SvrShift, "
                                   "SvrOrder, OldSvrOrder, MvSvrOrder, isLuoPai) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 'n')"),
                    {queueId(q), waiterCode(w), waiterCode(w), i % 7 == 6 ? 66 : 0,
                     i % 7 == 6 ? QStringLiteral("停牌") : QStringLiteral("空闲"), i + 1, i + 1});
        }
    }
    tx.commit();
}

using Statements = QList<QPair<QString, QVariantList>>;

// Runs recorded statements on a bare connection, each text prepared once.
class Replay
{
public:
    explicit Replay(QSqlDatabase h) : m_h(h) {}

    qint64 run(const Statements &statements)
    {
        qint64 seen = 0;
        for (const auto &[sql, params] : statements) {
            QSqlQuery direct(m_h);
            QSqlQuery *q = &direct;
            if (params.isEmpty()) {
                direct.setForwardOnly(true);
                if (!direct.exec(sql))
                    qFatal("bench: %s: %s", qPrintable(sql), qPrintable(direct.lastError().text()));
            } else {
                auto it = m_prepared.find(sql);
                if (it == m_prepared.end()) {
                    QSqlQuery p(m_h);
                    p.setForwardOnly(true);
                    p.setNumericalPrecisionPolicy(QSql::HighPrecision);
                    if (!p.prepare(sql))
                        qFatal("bench: %s: %s", qPrintable(sql), qPrintable(p.lastError().text()));
                    it = m_prepared.insert(sql, p);
                }
                q = &*it;
                for (int i = 0; i < params.size(); ++i)
                    q->bindValue(i, Db::toDbValue(params.at(i)));
                if (!q->exec())
                    qFatal("bench: %s: %s", qPrintable(sql), qPrintable(q->lastError().text()));
            }
            while (q->next()) {
                const int columns = q->record().count();
                for (int c = 0; c < columns; ++c)
                    seen += q->value(c).toString().size();
            }
            q->finish();
        }
        return seen;
    }

private:
    QSqlDatabase m_h;
    QHash<QString, QSqlQuery> m_prepared;
};

// One operation's totals: the engine's time, the replay's, the statements.
struct Totals
{
    double ms = 0;
    double bareMs = 0;
    qint64 statements = 0;
    int ops = 0;

    Pair perOp() const { return {ms / ops, bareMs / ops}; }
    double statementsPerOp() const { return double(statements) / ops; }
};

// The subject database, run through the engine, and its twin for the baseline.
class Store
{
public:
    Store(DbDriver driver, int queues, int plates, const QString &otherQueues)
        : m_queues(queues), m_plates(plates), m_subject(freshDb(driver)), m_twin(freshDb(driver))
    {
        auto build = [&](Db &db) {
            applySchemas(db, test::TestDb::storeSchemas());
            test::buildSampleStore(db);
            buildQueues(db, queues, plates);
            db.exec(QStringLiteral("UPDATE SN_config SET isWaiterEndTimeOrder = 'p', OtherWaiterGroupOrder = ?"), {otherQueues});
            db.exec(driver == DbDriver::Postgres ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
        };
        m_db = m_subject->connect();
        build(*m_db);
        build(*m_twin->connect());
        m_bare = std::make_unique<BareConnection>(m_twin->params());
        m_replay = std::make_unique<Replay>(m_bare->db());
    }

    void setOrderMoment(const QString &moment)
    {
        const QString sql = QStringLiteral("UPDATE SN_config SET isWaiterEndTimeOrder = ?");
        m_db->exec(sql, {moment});
        QSqlQuery q(m_bare->db());
        q.prepare(sql);
        q.addBindValue(moment);
        if (!q.exec())
            qFatal("bench: %s", qPrintable(q.lastError().text()));
    }

    // Runs the operation through the engine, recording what it sends, and
    // then the same statements on the twin.
    void measure(const std::function<void(RotationQueue &)> &op, Totals *totals)
    {
        Statements sent;
        m_db->setStatementObserver([&sent](const QString &sql, const QVariantList &params) { sent.append({sql, params}); });
        m_db->resetCounts();
        RotationQueue queue(*m_db, m_clock);
        totals->ms += timeMs([&] { op(queue); });
        totals->statements += m_db->statementCount();
        m_db->setStatementObserver({});
        totals->bareMs += timeMs([&] { m_sink += m_replay->run(sent); });
        ++totals->ops;
    }

    PlateService service(int i) const
    {
        PlateService s;
        s.NowShift = ShiftKind::LunZhong;
        s.WaiterCode = waiterCode((i * 3) % m_plates);
        s.WaiterGroupID = queueId(i % m_queues);
        s.SvrTime = QStringLiteral("10:00-11:00");
        s.RoomDetailSN = QStringLiteral("A01");
        s.ItemName = QStringLiteral("足疗");
        return s;
    }

    qint64 sink() const { return m_sink; }

private:
    int m_queues;
    int m_plates;
    std::unique_ptr<test::TestDb> m_subject;
    std::unique_ptr<test::TestDb> m_twin;
    std::unique_ptr<Db> m_db;
    std::unique_ptr<BareConnection> m_bare;
    std::unique_ptr<Replay> m_replay;
    FixedClock m_clock;
    qint64 m_sink = 0;
};

struct Result
{
    Totals placing;
    Totals returning;
};

Result run(DbDriver driver, int queues, int plates, const QString &otherQueues)
{
    Store store(driver, queues, plates, otherQueues);
    Result r;
    for (int i = 0; i < kPlacements; ++i)
        store.measure([&](RotationQueue &q) { q.QueueWaiterOnAssign(kDate, store.service(i)); }, &r.placing);
    // The same services end under order by end time: each return renumbers
    // the serving queue (and, following it, the others).
    store.setOrderMoment(QStringLiteral("n"));
    for (int i = 0; i < kPlacements; ++i) {
        const PlateService s = store.service(i);
        store.measure([&](RotationQueue &q) {
            q.ReturnWaiterByShiftRule(kDate, {QString(), ShiftKind::LunZhong, s.WaiterCode, s.WaiterGroupID});
        }, &r.returning);
    }
    if (store.sink() < 0)
        qFatal("bench: nothing read");
    return r;
}

QString ruleName(const QString &rule)
{
    return rule == QLatin1String("YP") ? QStringLiteral("YP") : QStringLiteral("FP");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Rotation queue: %d placements (dispatch under order by dispatch time) and %d returns (order by end time)\n"
                "per store, against the same statements replayed on a bare connection; every technician in each queue\n",
                kPlacements, kPlacements);
    const QList<int> plateCounts{10, 200, 1000};
    const QList<int> queueCounts{1, 5, 20};
    for (DbDriver driver : benchDrivers()) {
        for (const QString rule : {QStringLiteral("YP"), QStringLiteral("FP")}) {
            QStringList placeGrowth;
            QStringList returnGrowth;
            for (int queues : queueCounts) {
                QStringList placeRow;
                QStringList returnRow;
                for (int plates : plateCounts) {
                    const Result r = run(driver, queues, plates, rule);
                    const QString where = QStringLiteral("%1 queue(s) x %2 plates, %3").arg(queues).arg(plates).arg(ruleName(rule));
                    report(QStringLiteral("placement, ") + where, driver, r.placing.perOp(), 2.0,
                           QStringLiteral("%1 statements/placement").arg(r.placing.statementsPerOp(), 0, 'f', 1));
                    report(QStringLiteral("return, ") + where, driver, r.returning.perOp(), 2.0,
                           QStringLiteral("%1 statements/return").arg(r.returning.statementsPerOp(), 0, 'f', 1));
                    placeRow << QStringLiteral("%1 ms").arg(r.placing.perOp().subjectMs, 0, 'f', 2);
                    returnRow << QStringLiteral("%1 ms").arg(r.returning.perOp().subjectMs, 0, 'f', 2);
                }
                placeGrowth << QStringLiteral("%1 queue(s): %2").arg(queues).arg(placeRow.join(QStringLiteral(" / ")));
                returnGrowth << QStringLiteral("%1 queue(s): %2").arg(queues).arg(returnRow.join(QStringLiteral(" / ")));
            }
            note(QStringLiteral("%1, %2: time per placement at 10 / 200 / 1,000 plates: %3")
                     .arg(driverName(driver), ruleName(rule), placeGrowth.join(QStringLiteral("; "))));
            note(QStringLiteral("%1, %2: time per return at 10 / 200 / 1,000 plates: %3")
                     .arg(driverName(driver), ruleName(rule), returnGrowth.join(QStringLiteral("; "))));
        }
    }
    return exitCode();
}
