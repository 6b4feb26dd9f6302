#pragma once

#include "core/Db.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace lumba {

class TPubDM;

// One unit of work over the store and the head-office databases: a card
// operation writes its card rows and its store rows through it, and they
// commit together or not at all, whatever the two databases are.
//
// - One database for both (the embedded default): one connection, one
//   transaction.
// - Two SQLite files: the head-office file is attached to the store
//   connection (rollback journal), one transaction; head-office tables are
//   named through the attached schema (headOfficeTable()).
// - A PostgreSQL head office beside a PostgreSQL store: both transactions
//   are prepared (PREPARE TRANSACTION) under one id, the decision is
//   recorded in the store database (Sys_CommitDecision), then both are
//   committed (COMMIT PREPARED).
// - A PostgreSQL head office beside a SQLite store: the head-office
//   transaction is prepared, the store's own commit carries the decision
//   row, then the head office commits.
// A process that dies between the prepares and the last commit leaves
// prepared transactions that hold their rows locked:
// recoverPreparedCommits() finishes them as the decision row says.
//
// While the unit of work lives, the workstation holds an advisory lock
// named after its id (on the store when it is PostgreSQL, else on the head
// office): recovery leaves alone every transaction whose lock is held,
// since its owner is still committing it.
class CrossDbTransaction
{
public:
    // Where a test may stop the commit (and kill the process there).
    enum class Step {
        HeadOfficePrepared, // the head-office transaction is prepared
        StorePrepared,      // both are prepared (two PostgreSQL databases)
        Decided,            // the decision is durable in the store
        StoreCommitted,     // the store side has committed
    };
    using Probe = std::function<void(Step)>;

    // Starts the work on both connections (one when they are the same
    // connection). headOfficeSchema is the name under which the head-office
    // file is attached to the store connection, empty otherwise. Throws
    // DbError, also for a PostgreSQL store with a SQLite head office, which
    // cannot be committed together.
    CrossDbTransaction(Db &store, Db &headOffice, QString headOfficeSchema = {});
    // The program's two connections (the head office must be open).
    explicit CrossDbTransaction(TPubDM &dm);
    ~CrossDbTransaction();
    CrossDbTransaction(const CrossDbTransaction &) = delete;
    CrossDbTransaction &operator=(const CrossDbTransaction &) = delete;

    Db &store() { return m_store; }
    Db &headOffice() { return m_headOffice; }
    bool twoPhase() const { return m_twoPhase; }
    // A head-office table as a statement names it: "zd.HY_Member" when the
    // head-office file is attached to the store connection, else the name.
    QString headOfficeTable(const QString &table) const;

    // Commits both sides. A failure before the decision rolls both back
    // and throws DbError; after the decision the work stands (a side that
    // could not be committed now is committed by the recovery).
    void commit();
    void setProbe(Probe probe) { m_probe = std::move(probe); }

    // The id this unit of work prepares under ("lumba_" and 32 hex digits);
    // empty when it commits in one transaction.
    const QString &id() const { return m_id; }

private:
    void rollbackAll() noexcept;
    void releaseOwnerLock() noexcept;
    Db &lockDb();

    Db &m_store;
    Db &m_headOffice;
    QString m_schema;
    bool m_twoPhase = false;
    QString m_id;
    std::unique_ptr<Db::Transaction> m_storeTx;
    std::unique_ptr<Db::Transaction> m_headOfficeTx;
    bool m_headOfficePrepared = false;
    bool m_storePrepared = false;
    bool m_done = false;
    bool m_ownerLock = false;
    Probe m_probe;
};

// What a recovery pass did with the prepared transactions it found.
struct PreparedRecovery
{
    QStringList committed;  // ids finished as decided
    QStringList rolledBack; // ids without a decision, rolled back
    QStringList leftBusy;   // ids another live workstation is committing
    QStringList unresolved; // ids found where the store record could not be read
    bool nothingDone() const { return committed.isEmpty() && rolledBack.isEmpty(); }
};

// Finishes the prepared transactions of dead processes on both databases:
// commits what the store's decision row decided, rolls back what it did
// not, leaves those whose owner still holds its lock. Either connection may
// be closed (its side is then left for a later pass, reported unresolved
// when it is the store). Never throws.
PreparedRecovery recoverPreparedCommits(Db &store, Db &headOffice);
// The program's connections; does nothing unless the two are separate.
PreparedRecovery recoverPreparedCommits(TPubDM &dm);

// Runs the recovery of these connections every `intervalMs` while the
// program's event loop runs (started when the head office opens apart
// from the store); stopped when the database module goes.
void keepRecoveringPreparedCommits(TPubDM &dm, int intervalMs = 60000);
void stopRecoveringPreparedCommits(TPubDM &dm);

// Empty when a PostgreSQL server takes prepared transactions; otherwise the
// reason, in words, naming the server setting.
QString preparedTransactionsProblem(Db &postgres);

} // namespace lumba
