#include "core/CrossDbTransaction.h"
#include "core/DataModules.h"
#include "core/ErrorLog.h"
#include "core/HeldRow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QTimer>
#include <QLoggingCategory>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QUuid>

Q_LOGGING_CATEGORY(lcCrossDb, "lumba.crossdb")

namespace lumba {

namespace {

// The advisory-lock class of the owner locks (two-key form, so that it
// never meets a lock taken by name through Db::lockUntilCommit).
constexpr int kOwnerLockClass = 19533;
const QString kHeadOfficeSide = QStringLiteral("_h");
const QString kStoreSide = QStringLiteral("_s");
const QString kIdPrefix = QStringLiteral("lumba_");
const QString kCommit = QStringLiteral("c");
const QString kRollBack = QStringLiteral("r");
// A recovery's "r" decision stays this long after its sides are gone, so
// that a workstation that lost its connection mid-commit and comes back
// later still meets it instead of deciding alone.
constexpr int kRollBackRecordDays = 1;

// The units of work of this process that are still committing, with the
// connection that holds their lock: an advisory lock is held per session,
// so a recovery on that same connection would take it again.
QHash<QString, const Db *> &inFlight()
{
    static QHash<QString, const Db *> ids;
    return ids;
}

bool isOurId(const QString &id)
{
    static const QRegularExpression re(QStringLiteral("^lumba_[0-9a-f]{32}_[0-9a-f]{32}$"));
    return re.match(id).hasMatch();
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The owner lock of a live commit, taken and released in the same
// statements as a bound on every statement of the head-office connection
// meanwhile. lock_timeout bounds each wait for a lock; an UPDATE of a card
// that many workstations charge at once waits for one holder after another
// (each commit hands the row to the next), which no single wait shows:
// statement_timeout bounds the statement's whole time, so that no cashier
// stands at a card operation longer than the bound on a held row.
void takeOwnerLock(Db &db, const QString &id)
{
    db.scalar(QStringLiteral("SELECT pg_advisory_lock(?, hashtext(?)), set_config('statement_timeout', ?, false)"),
              {kOwnerLockClass, id, QString::number(kHeldRowWaitMs)});
}

void releaseOwnerLockOf(Db &db, const QString &id)
{
    db.scalar(QStringLiteral("SELECT pg_advisory_unlock(?, hashtext(?)), set_config('statement_timeout', "
                             "(SELECT reset_val FROM pg_settings WHERE name = 'statement_timeout'), false)"),
              {kOwnerLockClass, id});
}

bool tryOwnerLock(Db &db, const QString &id)
{
    return db.scalar(QStringLiteral("SELECT pg_try_advisory_lock(?, hashtext(?))"), {kOwnerLockClass, id}).toBool();
}

void releaseLock(Db &db, const QString &id)
{
    db.scalar(QStringLiteral("SELECT pg_advisory_unlock(?, hashtext(?))"), {kOwnerLockClass, id});
}

// COMMIT PREPARED / ROLLBACK PREPARED take the id as a literal; ids are
// only ever our own form, checked before they go into the text.
void finishPrepared(Db &db, const QString &gid, bool commit)
{
    const QString base = gid.left(gid.size() - 2);
    if (!isOurId(base) || (!gid.endsWith(kHeadOfficeSide) && !gid.endsWith(kStoreSide)))
        throw DbError(QStringLiteral("invalid prepared transaction id"));
    db.exec(QStringLiteral("%1 PREPARED '%2'").arg(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"), gid));
}

// After a failed COMMIT PREPARED: true when the server, still reachable,
// holds no such prepared transaction any more, i.e. another party finished
// it. A lost connection says nothing (the commit may have gone through, or
// the recovery finishes it): false.
bool preparedGone(Db &db, const QString &gid) noexcept
{
    try {
        if (!db.isOpen())
            return false;
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_xacts WHERE gid = ?"), {gid}).toInt() == 0;
    } catch (const DbError &) {
        return false;
    }
}

// Records "roll back" for an id unless a decision is there already, and
// returns the decision that stands.
QString decideUnlessDecided(Db &store, const QString &id)
{
    store.exec(QStringLiteral("INSERT INTO Sys_CommitDecision (CommitID, DecidedAt, Outcome) VALUES (?, ?, ?) "
                              "ON CONFLICT (CommitID) DO NOTHING"),
               {id, nowText(), kRollBack});
    return store.scalar(QStringLiteral("SELECT Outcome FROM Sys_CommitDecision WHERE CommitID = ?"), {id}).toString();
}

QString identityKey(const Db &store)
{
    const DbParams &p = store.params();
    return QStringLiteral("%1|%2|%3").arg(driverKey(p.driver), p.server,
                                          p.driver == DbDriver::Sqlite ? p.sqliteFile() : p.name);
}

// The identities read in this process, by database: one statement per
// database and process, not one per commit.
QHash<QString, QString> &knownIdentities(QMutex **lock)
{
    static QMutex mutex;
    static QHash<QString, QString> identities;
    *lock = &mutex;
    return identities;
}

} // namespace

QString storeIdentity(Db &store, bool make)
{
    QMutex *mutex = nullptr;
    QHash<QString, QString> &known = knownIdentities(&mutex);
    const QString key = identityKey(store);
    {
        QMutexLocker locker(mutex);
        const auto found = known.constFind(key);
        if (found != known.cend())
            return *found;
    }
    const QString read = QStringLiteral("SELECT StoreUid FROM Sys_StoreIdentity WHERE IdentityKey = 1");
    QString uid = store.scalar(read).toString();
    if (uid.isEmpty() && make) {
        // Two workstations making it at once keep the first one's.
        store.exec(QStringLiteral("INSERT INTO Sys_StoreIdentity (IdentityKey, StoreUid) VALUES (1, ?) "
                                  "ON CONFLICT (IdentityKey) DO NOTHING"),
                   {QUuid::createUuid().toString(QUuid::Id128)});
        uid = store.scalar(read).toString();
    }
    if (!uid.isEmpty()) {
        QMutexLocker locker(mutex);
        known.insert(key, uid);
    }
    return uid;
}

CrossDbTransaction::CrossDbTransaction(Db &store, Db &headOffice, QString headOfficeSchema)
    : m_store(store), m_headOffice(headOffice), m_schema(std::move(headOfficeSchema))
{
    if (&store == &headOffice) {
        m_storeTx = std::make_unique<Db::Transaction>(m_store);
        return;
    }
    if (!headOffice.isPostgres())
        throw DbError(QStringLiteral("a SQLite head office can be joined only to a SQLite store, by attaching it"));
    m_twoPhase = true;
    m_id = kIdPrefix + storeIdentity(m_store, true) + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128);
    inFlight().insert(m_id, &m_headOffice);
    try {
        takeOwnerLock(m_headOffice, m_id);
        m_ownerLock = true;
        m_headOfficeTx = std::make_unique<Db::Transaction>(m_headOffice);
        m_storeTx = std::make_unique<Db::Transaction>(m_store);
    } catch (...) {
        rollbackAll();
        releaseOwnerLock();
        inFlight().remove(m_id);
        throw;
    }
}

CrossDbTransaction::CrossDbTransaction(TPubDM &dm)
    : CrossDbTransaction(dm.AdoConn(), dm.ZdAdoConn(),
                         dm.headOfficeShared() && dm.AdoConn().isAttached(QString::fromLatin1(TPubDM::kAttachedHeadOffice))
                             ? QString::fromLatin1(TPubDM::kAttachedHeadOffice)
                             : QString())
{
}

CrossDbTransaction::~CrossDbTransaction()
{
    if (!m_done)
        rollbackAll();
    releaseOwnerLock();
}

QString CrossDbTransaction::headOfficeTable(const QString &table) const
{
    return m_schema.isEmpty() ? table : m_schema + QLatin1Char('.') + table;
}

void CrossDbTransaction::rollbackAll() noexcept
{
    m_done = true;
    try {
        if (m_storePrepared)
            finishPrepared(m_store, m_id + kStoreSide, false);
    } catch (const DbError &e) {
        qCWarning(lcCrossDb) << "store side of" << m_id << "not rolled back, left to recovery:" << e.message();
    }
    try {
        if (m_headOfficePrepared)
            finishPrepared(m_headOffice, m_id + kHeadOfficeSide, false);
    } catch (const DbError &e) {
        qCWarning(lcCrossDb) << "head-office side of" << m_id << "not rolled back, left to recovery:" << e.message();
    }
    m_storePrepared = m_headOfficePrepared = false;
    m_storeTx.reset();
    m_headOfficeTx.reset();
}

void CrossDbTransaction::releaseOwnerLock() noexcept
{
    if (!m_ownerLock)
        return;
    m_ownerLock = false;
    try {
        if (m_headOffice.isOpen())
            releaseOwnerLockOf(m_headOffice, m_id);
    } catch (const DbError &) {
        // A lost connection has dropped its locks with it.
    }
    inFlight().remove(m_id);
}

CrossDbTransaction::Outcome CrossDbTransaction::recordDecision()
{
    // Outside any transaction: this row alone is the decision.
    try {
        m_store.exec(QStringLiteral("INSERT INTO Sys_CommitDecision (CommitID, DecidedAt, Outcome) VALUES (?, ?, ?)"),
                     {m_id, nowText(), kCommit});
        return Outcome::Commit;
    } catch (const DbError &e) {
        qCWarning(lcCrossDb) << "decision of" << m_id << "not written:" << e.message();
    }
    // A recovery may have decided first, or the row went in and its answer
    // was lost: the row that stands says which.
    try {
        return decideUnlessDecided(m_store, m_id) == kCommit ? Outcome::Commit : Outcome::RollBack;
    } catch (const DbError &e) {
        qCWarning(lcCrossDb) << "decision of" << m_id << "cannot be read:" << e.message();
        return Outcome::Unknown;
    }
}

void CrossDbTransaction::commit()
{
    if (m_done)
        throw DbError(QStringLiteral("the unit of work has already ended"));
    if (!m_twoPhase) {
        m_storeTx->commit();
        m_done = true;
        return;
    }
    const auto step = [this](Step s) {
        if (m_probe)
            m_probe(s);
    };
    try {
        m_headOfficeTx->prepare(m_id + kHeadOfficeSide);
        m_headOfficePrepared = true;
        step(Step::HeadOfficePrepared);
        if (m_store.isPostgres()) {
            m_storeTx->prepare(m_id + kStoreSide);
            m_storePrepared = true;
            step(Step::StorePrepared);
        } else {
            // The store's own commit carries the decision; a recovery's
            // decision already there makes it fail, and both roll back.
            m_store.exec(QStringLiteral("INSERT INTO Sys_CommitDecision (CommitID, DecidedAt, Outcome) VALUES (?, ?, ?)"),
                         {m_id, nowText(), kCommit});
            m_storeTx->commit();
        }
    } catch (...) {
        rollbackAll();
        throw;
    }
    if (m_store.isPostgres()) {
        switch (recordDecision()) {
        case Outcome::Commit:
            break;
        case Outcome::RollBack:
            rollbackAll();
            logError(QStringLiteral("card operation %1").arg(m_id),
                     QStringLiteral("rolled back on both sides: a recovery decided it before this workstation could"));
            throw DbError(QStringLiteral("the operation %1 was rolled back by the store's recovery before it could be "
                                         "committed; nothing of it is saved")
                              .arg(m_id));
        case Outcome::Unknown:
            // Both sides stay prepared: the recovery finishes them as the
            // decision row says, once the store can be read again.
            m_done = true;
            logError(QStringLiteral("card operation %1").arg(m_id),
                     QStringLiteral("the decision could not be written or read; left prepared for the recovery"));
            throw DbError(QStringLiteral("the operation %1 could not be decided (the store database is out of reach); "
                                         "it is finished when the store is reached again")
                              .arg(m_id));
        }
    }
    m_done = true;
    step(Step::Decided);
    finishSides();
}

void CrossDbTransaction::finishSides()
{
    // Decided: what is left is finished now or, failing that, by recovery.
    const QString where = QStringLiteral("card operation %1").arg(m_id);
    bool finished = true;
    if (m_storePrepared) {
        try {
            finishPrepared(m_store, m_id + kStoreSide, true);
            m_storePrepared = false;
        } catch (const DbError &e) {
            if (!preparedGone(m_store, m_id + kStoreSide)) {
                finished = false;
                qCWarning(lcCrossDb) << "store side of" << m_id << "decided, to be finished by recovery:" << e.message();
            } else {
                // Someone undid the store's half although it was decided:
                // the head office's half goes too, so that the two agree.
                m_storePrepared = false;
                try {
                    m_store.exec(QStringLiteral("UPDATE Sys_CommitDecision SET Outcome = ? WHERE CommitID = ?"),
                                 {kRollBack, m_id});
                    finishPrepared(m_headOffice, m_id + kHeadOfficeSide, false);
                    m_headOfficePrepared = false;
                } catch (const DbError &undo) {
                    logError(where, QStringLiteral("the store's half was undone by another party; the head office's "
                                                   "half could not be rolled back and is left prepared: ")
                                        + undo.message());
                    throw DbError(QStringLiteral("the operation %1 is not saved: the store's half was undone by "
                                                 "another party, the head office's half is left prepared for the "
                                                 "recovery")
                                      .arg(m_id));
                }
                logError(where, QStringLiteral("the store's half was undone by another party; rolled back on both sides"));
                throw DbError(QStringLiteral("the operation %1 is not saved: the store's half was undone by another "
                                             "party, so the head office's half was rolled back too")
                                  .arg(m_id));
            }
        }
    }
    if (m_probe)
        m_probe(Step::StoreCommitted);
    try {
        finishPrepared(m_headOffice, m_id + kHeadOfficeSide, true);
        m_headOfficePrepared = false;
    } catch (const DbError &e) {
        if (preparedGone(m_headOffice, m_id + kHeadOfficeSide)) {
            m_headOfficePrepared = false;
            const QString what = m_storePrepared
                                     ? QStringLiteral("the store's half is decided and left to the recovery, the head "
                                                      "office's half was undone by another party")
                                     : QStringLiteral("the store committed it, the head office's half was undone by "
                                                      "another party");
            logError(where, what + QStringLiteral(": the store and the head office disagree"));
            throw DbError(QStringLiteral("the operation %1 is saved at the store but not at the head office (%2): "
                                         "the store and the head office disagree")
                              .arg(m_id, what));
        }
        finished = false;
        qCWarning(lcCrossDb) << "head-office side of" << m_id << "decided, to be finished by recovery:" << e.message();
    }
    if (finished) {
        try {
            m_store.exec(QStringLiteral("DELETE FROM Sys_CommitDecision WHERE CommitID = ?"), {m_id});
        } catch (const DbError &e) {
            qCWarning(lcCrossDb) << "decision row of" << m_id << "left for recovery:" << e.message();
        }
    }
}

namespace {

// This store's ids prepared on one database, with the side they are on.
void listPrepared(Db &db, const QString &prefix, const QString &side, QMap<QString, QStringList> &found)
{
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT gid FROM pg_prepared_xacts WHERE database = current_database() "
                                "AND substr(gid, 1, ?) = ?"),
                 {int(prefix.size()), prefix})) {
        const QString gid = r.value(0).toString();
        if (gid.endsWith(side) && isOurId(gid.left(gid.size() - 2)))
            found[gid.left(gid.size() - 2)] << side;
    }
}

// The sides on which an id is prepared, asked again under its owner's lock:
// the list made before may have missed a side its owner prepared after it,
// or hold one its owner has finished since.
QStringList preparedSides(Db &store, Db &headOffice, const QString &id)
{
    const QString ask = QStringLiteral("SELECT COUNT(*) FROM pg_prepared_xacts WHERE database = current_database() AND gid = ?");
    QStringList sides;
    if (store.isPostgres() && store.scalar(ask, {id + kStoreSide}).toInt() > 0)
        sides << kStoreSide;
    if (headOffice.scalar(ask, {id + kHeadOfficeSide}).toInt() > 0)
        sides << kHeadOfficeSide;
    return sides;
}

} // namespace

PreparedRecovery recoverPreparedCommits(Db &store, Db &headOffice)
{
    PreparedRecovery result;
    if (&store == &headOffice || !headOffice.isPostgres() || !headOffice.isOpen() || !store.isOpen())
        return result;
    // id -> the sides on which it is prepared
    QMap<QString, QStringList> found;
    // Decisions whose sides may all be finished: read before the prepared
    // transactions are listed, so that a side still waiting for one of
    // them is listed.
    QMap<QString, QPair<QString, QString>> decisions; // id -> outcome, when
    try {
        const QString uid = storeIdentity(store, false);
        if (uid.isEmpty())
            return result; // this store never prepared anything
        for (const QSqlRecord &r : store.rows(QStringLiteral("SELECT CommitID, Outcome, DecidedAt FROM Sys_CommitDecision")))
            decisions.insert(r.value(0).toString(), {r.value(1).toString(), r.value(2).toString()});
        const QString prefix = kIdPrefix + uid + QLatin1Char('_');
        listPrepared(headOffice, prefix, kHeadOfficeSide, found);
        if (store.isPostgres())
            listPrepared(store, prefix, kStoreSide, found);
    } catch (const DbError &e) {
        qCWarning(lcCrossDb) << "recovery could not list prepared transactions:" << e.message();
        return result;
    }
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        const QString &id = it.key();
        if (inFlight().value(id) == &headOffice) {
            result.leftBusy << id;
            continue;
        }
        try {
            if (!tryOwnerLock(headOffice, id)) {
                result.leftBusy << id;
                continue;
            }
            bool committed = false;
            bool finished = false;
            try {
                const QStringList sides = preparedSides(store, headOffice, id);
                if (!sides.isEmpty()) {
                    committed = decideUnlessDecided(store, id) == kCommit;
                    if (sides.contains(kStoreSide))
                        finishPrepared(store, id + kStoreSide, committed);
                    if (sides.contains(kHeadOfficeSide))
                        finishPrepared(headOffice, id + kHeadOfficeSide, committed);
                    finished = true;
                }
                // A commit's record goes once no side can be waiting for it;
                // a roll-back's stays a while (see kRollBackRecordDays).
                if (committed)
                    store.exec(QStringLiteral("DELETE FROM Sys_CommitDecision WHERE CommitID = ?"), {id});
            } catch (...) {
                releaseLock(headOffice, id);
                throw;
            }
            releaseLock(headOffice, id);
            if (finished)
                (committed ? result.committed : result.rolledBack) << id;
        } catch (const DbError &e) {
            qCWarning(lcCrossDb) << "prepared transaction" << id << "left:" << e.message();
            result.unresolved << id;
        }
    }
    // Records whose sides are all finished: a commit's goes (unless its
    // owner is still at work), a roll-back's once it is old.
    const QString cutoff = QDateTime::currentDateTime()
                               .addDays(-kRollBackRecordDays)
                               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (auto it = decisions.cbegin(); it != decisions.cend(); ++it) {
        const QString &id = it.key();
        if (found.contains(id) || inFlight().contains(id))
            continue;
        try {
            if (it->first == kCommit) {
                if (!tryOwnerLock(headOffice, id))
                    continue;
                try {
                    if (preparedSides(store, headOffice, id).isEmpty())
                        store.exec(QStringLiteral("DELETE FROM Sys_CommitDecision WHERE CommitID = ? AND Outcome = ?"),
                                   {id, kCommit});
                } catch (...) {
                    releaseLock(headOffice, id);
                    throw;
                }
                releaseLock(headOffice, id);
            } else if (it->second < cutoff) {
                store.exec(QStringLiteral("DELETE FROM Sys_CommitDecision WHERE CommitID = ? AND Outcome = ?"),
                           {id, kRollBack});
            }
        } catch (const DbError &e) {
            qCWarning(lcCrossDb) << "decision record" << id << "left:" << e.message();
        }
    }
    for (const QString &id : std::as_const(result.committed))
        qCInfo(lcCrossDb) << "recovery committed" << id;
    for (const QString &id : std::as_const(result.rolledBack))
        qCInfo(lcCrossDb) << "recovery rolled back" << id;
    return result;
}

PreparedRecovery recoverPreparedCommits(TPubDM &dm)
{
    if (dm.headOfficeShared())
        return {};
    return recoverPreparedCommits(dm.AdoConn(), dm.ZdAdoConn());
}

bool isHeldRowTimeout(const DbError &error)
{
    // The drivers put the server's code into the text: PostgreSQL's SQLSTATE
    // 55P03 (lock_not_available, what lock_timeout raises) and 57014 (what
    // the statement_timeout of a live cross-database commit raises), SQLite's
    // "database is locked" once its busy timeout has run out.
    const QString &text = error.message();
    return text.contains(QLatin1String("(55P03)")) || text.contains(QLatin1String("(57014)"))
           || text.contains(QLatin1String("database is locked"))
           || text.contains(QLatin1String("database table is locked"));
}

namespace {
bool finishedAny(const PreparedRecovery &r)
{
    if (!r.nothingDone())
        qCInfo(lcCrossDb) << "a held row: the store's recovery finished" << r.committed.size() + r.rolledBack.size()
                          << "unfinished commits of its own";
    return !r.nothingDone();
}
} // namespace

bool recoverHeldRows(Db &store, Db &headOffice)
{
    return finishedAny(recoverPreparedCommits(store, headOffice));
}

bool recoverHeldRows(TPubDM &dm)
{
    return finishedAny(recoverPreparedCommits(dm));
}

namespace {
QHash<TPubDM *, QTimer *> &recoveryTimers()
{
    static QHash<TPubDM *, QTimer *> timers;
    return timers;
}
} // namespace

void keepRecoveringPreparedCommits(TPubDM &dm, int intervalMs)
{
    if (recoveryTimers().contains(&dm) || !QCoreApplication::instance())
        return;
    auto *timer = new QTimer;
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, [&dm] {
        if (dm.ZdAdoConn().isOpen() && dm.AdoConn().isOpen())
            recoverPreparedCommits(dm);
    });
    timer->start();
    recoveryTimers().insert(&dm, timer);
}

void stopRecoveringPreparedCommits(TPubDM &dm)
{
    delete recoveryTimers().take(&dm);
}

QString preparedTransactionsProblem(Db &postgres)
{
    if (!postgres.isPostgres())
        return {};
    const int max = postgres.scalar(QStringLiteral("SHOW max_prepared_transactions")).toInt();
    if (max > 0)
        return {};
    return QStringLiteral("数据库服务器 %1 的 max_prepared_transactions 为 0, 不能同时提交门店和总店的数据; "
                          "请把它设为大于 0 的值并重启服务器")
        .arg(postgres.params().server.isEmpty() ? postgres.params().name : postgres.params().server);
}

} // namespace lumba
