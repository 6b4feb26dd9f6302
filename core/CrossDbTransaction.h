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
//
// Many stores share one head office. The id names the store database that
// prepared it (its Sys_StoreIdentity), and only that store's recovery
// finishes it, by the decision that store recorded. The decision is the
// first row written under the id: "c" by the committing workstation, or
// "r" by a recovery that found the id undecided; whoever comes second
// follows it, so a commit and a recovery can never decide both ways.
//
// A process that dies between the prepares and the last commit leaves
// prepared transactions that hold their rows locked:
// recoverPreparedCommits() finishes them as the decision row says. While
// the unit of work lives, the workstation holds an advisory lock named
// after its id on the head office, which every recovery asks for before it
// touches an id: a live commit is left alone.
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
    // could not be reached now is committed by the recovery). Throws
    // DbError, and names the id in the error log, when a side is found
    // gone: a recovery decided the id first (nothing is committed), or
    // another party undid a side after the decision (what the store and the
    // head office each hold is said in the message).
    void commit();
    void setProbe(Probe probe) { m_probe = std::move(probe); }

    // The id this unit of work prepares under ("lumba_", the store's
    // identity, "_" and 32 hex digits of its own); empty when it commits in
    // one transaction.
    const QString &id() const { return m_id; }

private:
    enum class Outcome { Commit, RollBack, Unknown };
    Outcome recordDecision();
    void finishSides();
    void rollbackAll() noexcept;
    void releaseOwnerLock() noexcept;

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

// Finishes this store's prepared transactions left by dead processes, on
// both databases: commits what the store's decision row decided, rolls back
// (and records so) what had no decision, leaves those whose owner still
// holds its lock and every id another store prepared. Needs both
// connections (the owners' locks are on the head office); with either
// closed it does nothing. Never throws.
PreparedRecovery recoverPreparedCommits(Db &store, Db &headOffice);
// The program's connections; does nothing unless the two are separate.
PreparedRecovery recoverPreparedCommits(TPubDM &dm);

// Runs the recovery of these connections every `intervalMs` while the
// program's event loop runs (started when the head office first opens
// apart from the store); stopped when the database module goes.
void keepRecoveringPreparedCommits(TPubDM &dm, int intervalMs = 60000);
void stopRecoveringPreparedCommits(TPubDM &dm);

// Empty when a PostgreSQL server takes prepared transactions; otherwise the
// reason, in words, naming the server setting.
QString preparedTransactionsProblem(Db &postgres);

// The store database's identity (32 hex digits), made the first time it is
// asked for with `make`; empty when it has none yet. Throws DbError.
QString storeIdentity(Db &store, bool make);

} // namespace lumba
