#include "core/CrossDbTransaction.h"
#include "core/DataModules.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QTimer>
#include <QLoggingCategory>
#include <QMap>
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
    static const QRegularExpression re(QStringLiteral("^lumba_[0-9a-f]{32}$"));
    return re.match(id).hasMatch();
}

void takeOwnerLock(Db &db, const QString &id)
{
    db.scalar(QStringLiteral("SELECT pg_advisory_lock(?, hashtext(?))"), {kOwnerLockClass, id});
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

} // namespace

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
    m_id = QStringLiteral("lumba_") + QUuid::createUuid().toString(QUuid::Id128);
    inFlight().insert(m_id, &lockDb());
    try {
        takeOwnerLock(lockDb(), m_id);
        m_ownerLock = true;
        m_headOfficeTx = std::make_unique<Db::Transaction>(m_headOffice);
        m_storeTx = std::make_unique<Db::Transaction>(m_store);
    } catch (...) {
        rollbackAll();
        releaseOwnerLock();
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

Db &CrossDbTransaction::lockDb()
{
    return m_store.isPostgres() ? m_store : m_headOffice;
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
    m_storeTx.reset();
    m_headOfficeTx.reset();
}

void CrossDbTransaction::releaseOwnerLock() noexcept
{
    if (!m_ownerLock)
        return;
    m_ownerLock = false;
    try {
        if (lockDb().isOpen())
            releaseLock(lockDb(), m_id);
    } catch (const DbError &) {
        // A lost connection has dropped its locks with it.
    }
    inFlight().remove(m_id);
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
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString decide = QStringLiteral("INSERT INTO Sys_CommitDecision (CommitID, DecidedAt) VALUES (?, ?)");
    try {
        m_headOfficeTx->prepare(m_id + kHeadOfficeSide);
        m_headOfficePrepared = true;
        step(Step::HeadOfficePrepared);
        if (m_store.isPostgres()) {
            m_storeTx->prepare(m_id + kStoreSide);
            m_storePrepared = true;
            step(Step::StorePrepared);
            // Outside any transaction: this row alone is the decision.
            m_store.exec(decide, {m_id, now});
        } else {
            // The store's own commit carries the decision.
            m_store.exec(decide, {m_id, now});
            m_storeTx->commit();
        }
    } catch (...) {
        rollbackAll();
        throw;
    }
    m_done = true;
    step(Step::Decided);
    // Decided: what is left is finished now or, failing that, by recovery.
    bool finished = true;
    try {
        if (m_storePrepared)
            finishPrepared(m_store, m_id + kStoreSide, true);
        step(Step::StoreCommitted);
        finishPrepared(m_headOffice, m_id + kHeadOfficeSide, true);
    } catch (const DbError &e) {
        finished = false;
        qCWarning(lcCrossDb) << "commit" << m_id << "decided, to be finished by recovery:" << e.message();
    }
    if (finished) {
        try {
            m_store.exec(QStringLiteral("DELETE FROM Sys_CommitDecision WHERE CommitID = ?"), {m_id});
        } catch (const DbError &e) {
            qCWarning(lcCrossDb) << "decision row of" << m_id << "left for recovery:" << e.message();
        }
    }
}

PreparedRecovery recoverPreparedCommits(Db &store, Db &headOffice)
{
    PreparedRecovery result;
    if (&store == &headOffice || !(store.isPostgres() || headOffice.isPostgres()))
        return result;
    // id -> the sides on which it is prepared
    QMap<QString, QStringList> found;
    bool headOfficeSeen = false;
    const auto collect = [&](Db &db, const QString &side) {
        if (!db.isOpen() || !db.isPostgres())
            return false;
        for (const QSqlRecord &r :
             db.rows(QStringLiteral("SELECT gid FROM pg_prepared_xacts WHERE database = current_database()"))) {
            const QString gid = r.value(0).toString();
            if (gid.endsWith(side) && isOurId(gid.left(gid.size() - 2)))
                found[gid.left(gid.size() - 2)] << side;
        }
        return true;
    };
    try {
        headOfficeSeen = collect(headOffice, kHeadOfficeSide);
        collect(store, kStoreSide);
        if (store.isOpen() && headOfficeSeen)
            for (const QSqlRecord &r : store.rows(QStringLiteral("SELECT CommitID FROM Sys_CommitDecision")))
                found[r.value(0).toString()];
    } catch (const DbError &e) {
        qCWarning(lcCrossDb) << "recovery could not list prepared transactions:" << e.message();
        return result;
    }
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        const QString &id = it.key();
        Db &lock = store.isPostgres() ? store : headOffice;
        if (inFlight().value(id) == &lock) {
            result.leftBusy << id;
            continue;
        }
        if (!store.isOpen() || !lock.isOpen()) {
            qCWarning(lcCrossDb) << "prepared transaction" << id << "left: the store record cannot be read";
            result.unresolved << id;
            continue;
        }
        try {
            if (!tryOwnerLock(lock, id)) {
                result.leftBusy << id;
                continue;
            }
            bool decided = false;
            try {
                decided = store.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_CommitDecision WHERE CommitID = ?"), {id})
                              .toInt()
                          > 0;
                if (it->contains(kStoreSide))
                    finishPrepared(store, id + kStoreSide, decided);
                if (it->contains(kHeadOfficeSide))
                    finishPrepared(headOffice, id + kHeadOfficeSide, decided);
                // The record goes once no side can be waiting for it.
                if (decided && headOfficeSeen)
                    store.exec(QStringLiteral("DELETE FROM Sys_CommitDecision WHERE CommitID = ?"), {id});
            } catch (...) {
                releaseLock(lock, id);
                throw;
            }
            releaseLock(lock, id);
            if (!it->isEmpty())
                (decided ? result.committed : result.rolledBack) << id;
        } catch (const DbError &e) {
            qCWarning(lcCrossDb) << "prepared transaction" << id << "left:" << e.message();
            result.unresolved << id;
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
