#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>

class QSqlDriver;
class QThread;

namespace lumba {

enum class DbDriver { Sqlite, Postgres };

// What is needed to open one database. For SQLite `name` is the file,
// resolved against `baseDir` when relative; for PostgreSQL `server` may
// carry a port as "host:port".
struct DbParams
{
    DbDriver driver = DbDriver::Sqlite;
    QString server;
    QString name;
    QString user;
    QString password;
    // "NT" (exactly) selects the platform login: PostgreSQL as the OS user, no password.
    QString linkMode;
    QString baseDir;

    bool integratedLogin() const { return linkMode == QLatin1String("NT"); }
    QString sqliteFile() const;
    QString pgHost() const;
    int pgPort() const;
    // True when both name the same database, so one connection serves both.
    bool sameDatabase(const DbParams &other) const;
};

QString driverKey(DbDriver d);            // "sqlite" / "postgresql"
DbDriver driverFromKey(const QString &k); // anything but "postgresql" is SQLite

class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &sql = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql) {}
    const QString &message() const { return m_message; }
    const QString &sql() const { return m_sql; }

private:
    QString m_message;
    QString m_sql;
};

// One database connection. Every statement binds its values ("?"); values
// never go into SQL text. Failures throw DbError. A connection lost on the
// server side is reopened on the next use, once, not in a loop.
//
// A statement that takes values is prepared once per connection and text
// and then only executed again with new values: on PostgreSQL one round
// trip instead of prepare, execute and release. The connection counts the
// statements it runs, for benchmarks and for tests that pin how many
// statements an operation needs.
class Db
{
public:
    explicit Db(QString connectionName);
    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    // Opens with the given parameters; on failure returns false and the
    // error text. Given a driver (see driverFromPlugin()), the connection
    // runs on it, which it then owns; otherwise Qt makes the driver.
    bool open(const DbParams &params, QString *error = nullptr, QSqlDriver *driver = nullptr);
    // The folders Qt looks for its plugins in, and the program's own.
    // Called before the application object exists, where Qt knows them
    // without the program's folder.
    static QStringList pluginFolders();
    // Makes the driver straight from its plugin's library, the first found
    // in the folders, without Qt's plugin loader, which is not safe beside
    // the application object's construction: so a connection can be made
    // on a thread of its own while that object is. The library stays
    // loaded; Qt's loader finds it so later. The plugin's instance, when
    // made here, goes to the home thread, where the connection is to be
    // used. Null when there is no such plugin or it makes no driver; the
    // reason in *why.
    static QSqlDriver *driverFromPlugin(DbDriver driver, const QStringList &folders, QThread *home, QString *why);
    // SQLite only: further database files attached under a schema name every
    // time the connection opens, so that one transaction covers them all.
    // Attached files and the file they join keep the rollback journal.
    void setAttachments(const QList<QPair<QString, QString>> &fileAndSchema) { m_attachments = fileAndSchema; }
    // SQLite only: how the file keeps its journal. A file that holds the
    // store and the head office alike runs in WAL mode: readers (the
    // kiosk, the announcer, reports, the card rebuild) never hold up a
    // writer's commit, and a writer never holds up a reader. A file that is
    // one of two joined by ATTACH, whether opened joined or alone, keeps
    // the rollback journal, the one mode in which a transaction over both
    // files commits whole or not at all; opening such a file while another
    // program holds it in WAL mode fails rather than lose that.
    enum class SqliteJournal { Wal, Rollback };
    void setSqliteJournal(SqliteJournal journal) { m_journal = journal; }
    SqliteJournal sqliteJournal() const { return m_attachments.isEmpty() ? m_journal : SqliteJournal::Rollback; }
    const QList<QPair<QString, QString>> &attachments() const { return m_attachments; }
    bool isAttached(const QString &schema) const { return m_attached.contains(schema); }
    void close();
    bool isOpen() const;
    const DbParams &params() const { return m_params; }
    DbDriver driver() const { return m_params.driver; }
    bool isPostgres() const { return m_params.driver == DbDriver::Postgres; }
    QSqlDatabase handle() const;
    const QString &connectionName() const { return m_name; }

    // Runs one statement. A query that returns rows is the caller's to read
    // for as long as it likes: the connection prepares the text afresh for
    // its next use. Any other result (rows affected, last id) is to be read
    // before the same text runs again.
    QSqlQuery exec(const QString &sql, const QVariantList &params = {});
    // Rows changed by an INSERT, UPDATE or DELETE.
    int execAffected(const QString &sql, const QVariantList &params = {});
    QVariant scalar(const QString &sql, const QVariantList &params = {}, const QVariant &def = {});
    std::optional<QSqlRecord> row(const QString &sql, const QVariantList &params = {});
    QList<QSqlRecord> rows(const QString &sql, const QVariantList &params = {});
    // Runs statements separated by ";" at line ends (schema scripts), without values.
    void execScript(const QString &script);
    // The statements of a script, comment lines left out.
    static QStringList splitScript(const QString &script);

    // The database server's clock as local time.
    QDateTime serverNow();

    bool inTransaction() const { return m_txDepth > 0; }
    // Inside a transaction: waits until no other connection's transaction
    // holds the lock of that name, and holds it until this transaction
    // ends. Steps that read and then write what another workstation may
    // change at the same moment take it first. On SQLite every write
    // transaction already holds the database's write lock from its start.
    void lockUntilCommit(const QString &name);

    // Statements sent to the database since the connection was made or the
    // counts were reset, transaction control included, and how many of them
    // had to be prepared first (on PostgreSQL a round trip of its own).
    qint64 statementCount() const { return m_statementCount; }
    qint64 prepareCount() const { return m_prepareCount; }
    void resetCounts() { m_statementCount = m_prepareCount = 0; }
    // Sees every statement as it is sent, with its values: benchmarks run
    // the very same statements again on a bare connection for their baseline.
    using StatementObserver = std::function<void(const QString &sql, const QVariantList &params)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }

    // Dialect helpers for the few places where SQLite and PostgreSQL differ.
    QString typeFor(const QString &token) const; // TEXT, MONEY, DECIMAL, BLOB, IDENTITY, INT, BIGINT, FLOAT
    bool tableExists(const QString &table);
    bool columnExists(const QString &table, const QString &column);
    // The columns of a table in their order, as the database names them;
    // asked once per connection and table until the schema changes.
    QStringList tableColumns(const QString &table);

    // Converts a value for binding: date-times to "yyyy-MM-dd HH:mm:ss",
    // dates to "yyyy-MM-dd", money to its exact text.
    static QVariant toDbValue(const QVariant &v);

    // Commits when commit() is called; rolls back when it goes out of scope
    // otherwise (an exception or an early return). Nested guards become savepoints.
    class Transaction
    {
    public:
        explicit Transaction(Db &db);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        void commit();
        void rollback();
        // PostgreSQL, outermost transaction only: ends it with PREPARE
        // TRANSACTION under the given id (letters, digits and "_"), so that
        // COMMIT PREPARED or ROLLBACK PREPARED decides it later, from any
        // connection to the same database.
        void prepare(const QString &transactionId);

    private:
        Db &m_db;
        int m_level;
        bool m_done = false;
    };

private:
    void ensureOpen();
    // Journal mode, checkpoints and attachments of a SQLite file just opened.
    bool setUpSqlite(QString *error);
    [[noreturn]] void fail(const QSqlError &err, const QString &sql);
    // Executes on the statement cached for the text (values) or on a fresh
    // query (no values); the query stays the connection's.
    QSqlQuery &run(const QString &sql, const QVariantList &params);
    QSqlQuery &prepared(const QString &sql);
    void forgetStatements();
    bool forwardOnly() const;
    // SQLite: loads the tables as the file has them now when another
    // connection changed them since this one last looked.
    void followSchemaChanges();

    struct CachedStatement
    {
        QSqlQuery query;
        quint64 lastUse = 0;
        // The file's schema version the statement was prepared under.
        qint64 schemaVersion = -1;
    };
    QHash<QString, CachedStatement> m_statements;
    QHash<QString, QStringList> m_tableColumns;
    QSqlQuery m_direct;
    quint64 m_useClock = 0;
    qint64 m_statementCount = 0;
    qint64 m_prepareCount = 0;
    qint64 m_schemaVersion = -1;
    StatementObserver m_observer;

    QString m_name;
    DbParams m_params;
    bool m_everOpened = false;
    int m_txDepth = 0;
    QList<QPair<QString, QString>> m_attachments;
    QStringList m_attached;
    SqliteJournal m_journal = SqliteJournal::Wal;
};

} // namespace lumba
