#include "core/Db.h"
#include "core/HeldRow.h"
#include "core/Environment.h"
#include "core/Money.h"
#include "core/SqliteLibrary.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlDriverPlugin>
#include <QSqlError>
#include <QSqlField>
#include <QThread>
#include <QUuid>

#include <dlfcn.h>

namespace lumba {

namespace {
// How long a writer waits for another program's transaction before it
// gives up with "database is locked".
constexpr qint64 kBusyTimeoutMs = 15000;
} // namespace

QString DbParams::sqliteFile() const
{
    if (name.isEmpty())
        return {};
    if (QDir::isAbsolutePath(name) || baseDir.isEmpty())
        return QDir::cleanPath(name);
    return QDir::cleanPath(QDir(baseDir).filePath(name));
}

QString DbParams::pgHost() const
{
    const int colon = server.lastIndexOf(QLatin1Char(':'));
    const QString h = (colon > 0 ? server.left(colon) : server).trimmed();
    return h.isEmpty() ? QStringLiteral("localhost") : h;
}

int DbParams::pgPort() const
{
    const int colon = server.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int p = colon > 0 ? server.mid(colon + 1).toInt(&ok) : 0;
    return ok && p > 0 ? p : 5432;
}

bool DbParams::sameDatabase(const DbParams &o) const
{
    if (driver != o.driver)
        return false;
    if (driver == DbDriver::Sqlite)
        return QFileInfo(sqliteFile()).absoluteFilePath() == QFileInfo(o.sqliteFile()).absoluteFilePath();
    return pgHost().compare(o.pgHost(), Qt::CaseInsensitive) == 0 && pgPort() == o.pgPort()
           && name == o.name;
}

QString driverKey(DbDriver d)
{
    return d == DbDriver::Postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

DbDriver driverFromKey(const QString &k)
{
    return k.trimmed().compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0 ? DbDriver::Postgres
                                                                                     : DbDriver::Sqlite;
}

Db::Db(QString connectionName) : m_name(std::move(connectionName)) {}

Db::~Db()
{
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Db::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

namespace {
QString qtDriverName(DbDriver driver)
{
    return driver == DbDriver::Postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}
} // namespace

bool Db::open(const DbParams &params, QString *error, QSqlDriver *driver)
{
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    m_params = params;
    const bool pg = params.driver == DbDriver::Postgres;
    QSqlDatabase db = driver ? QSqlDatabase::addDatabase(driver, m_name)
                             : QSqlDatabase::addDatabase(qtDriverName(params.driver), m_name);
    if (pg) {
        // Parameters are set on the driver, never pasted into a connection string.
        db.setHostName(params.pgHost());
        db.setPort(params.pgPort());
        db.setDatabaseName(params.name);
        if (!params.integratedLogin()) {
            db.setUserName(params.user);
            db.setPassword(params.password);
        }
        db.setConnectOptions(QStringLiteral("connect_timeout=30"));
    } else {
        const QString file = params.sqliteFile();
        if (file.isEmpty()) {
            if (error)
                *error = QStringLiteral("no database file");
            return false;
        }
        db.setDatabaseName(file);
        // A writer that finds another program's transaction at work waits
        // for it instead of failing; since every write transaction takes the
        // write lock at its start (BEGIN IMMEDIATE), writers go one after
        // the other and none fails halfway.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    }
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (pg) {
        // Qt's driver has set the client encoding to UTF-8 and the date
        // style to ISO; the date order, the notices and the bound on a wait
        // for a row another transaction holds, in one round trip. (Not as
        // options of the connection request: poolers in front of a server
        // refuse those.) A prepared transaction left by a killed
        // workstation holds its rows until its store recovers it: no
        // statement waits for them without end.
        QSqlQuery(db).exec(QStringLiteral("SET DateStyle TO 'ISO, YMD'; SET client_min_messages TO warning; "
                                          "SET lock_timeout = %1")
                               .arg(kHeldRowWaitMs));
    } else if (!setUpSqlite(error)) {
        db.close();
        return false;
    }
    m_everOpened = true;
    return true;
}

namespace {

// SQLite's own busy timeout sleeps longer the longer it has waited (up to
// 100 ms between tries), so a writer could sit on for a tenth of a second
// after the lock came free, and a newcomer could slip in before it. Here
// every waiting writer looks again each millisecond: it goes on as soon as
// the transaction before it ends, and writers take their turns as they come.
int waitForTurn(void *, int tries)
{
    thread_local QElapsedTimer waiting;
    if (tries == 0)
        waiting.start();
    if (waiting.elapsed() >= kBusyTimeoutMs)
        return 0;
    QThread::usleep(1000);
    return 1;
}

// SQLite's sqlite3_busy_handler().
using SetBusyHandler = int (*)(void *db, int (*handler)(void *, int), void *arg);

// Looked up once, by the first SQLite connection: the look-up waits for
// the dynamic loader, which may be busy for a while on another thread while
// a program starts.
SetBusyHandler busyHandlerSetter(const QSqlDatabase &db)
{
    static const auto set = reinterpret_cast<SetBusyHandler>(sqliteLibraryFunction(db, "sqlite3_busy_handler"));
    return set;
}

// Asks for a journal mode and returns the one the file then runs in, in
// lower case (empty when the question itself failed).
QString setJournalMode(QSqlDatabase db, const QString &schema, const QString &mode)
{
    QSqlQuery q(db);
    const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    if (!q.exec(QStringLiteral("PRAGMA %1journal_mode=%2").arg(prefix, mode)) || !q.next())
        return {};
    return q.value(0).toString().toLower();
}

} // namespace

void *sqliteConnection(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    const QVariant native = driver ? driver->handle() : QVariant();
    if (!native.isValid() || qstrcmp(native.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<void *const *>(native.constData());
}

void *sqliteLibraryFunction(const QSqlDatabase &db, const char *name)
{
    // The library is found from the driver's own code.
    const QSqlDriver *driver = db.driver();
    Dl_info info;
    if (!driver || !dladdr(driver->metaObject(), &info) || !info.dli_fname)
        return nullptr;
    void *plugin = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!plugin)
        return nullptr;
    // The plugin and what it loaded, searched in its own order.
    void *function = dlsym(plugin, name);
    dlclose(plugin);
    return function;
}

QStringList Db::pluginFolders()
{
    QStringList folders = QCoreApplication::libraryPaths();
    const QString own = programDir();
    if (!own.isEmpty() && !folders.contains(own))
        folders << own;
    return folders;
}

QSqlDriver *Db::driverFromPlugin(DbDriver driver, const QStringList &folders, QThread *home, QString *why)
{
    // The file names of Qt's own SQLite and PostgreSQL driver plugins.
    const QString file = QStringLiteral("sqldrivers/") + (driver == DbDriver::Postgres ? QStringLiteral("libqsqlpsql.so")
                                                                                      : QStringLiteral("libqsqlite.so"));
    QString reason = QStringLiteral("no %1 in %2").arg(file, folders.join(QStringLiteral(", ")));
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo::exists(path))
            continue;
        // Never closed: the plugin's instance lives in it, and Qt's loader
        // takes the same library when it is asked for the driver.
        void *library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            reason = QString::fromLocal8Bit(dlerror());
            continue;
        }
        using Instance = QObject *(*)();
        const auto instance = reinterpret_cast<Instance>(dlsym(library, "qt_plugin_instance"));
        auto *plugin = instance ? qobject_cast<QSqlDriverPlugin *>(instance()) : nullptr;
        if (!plugin) {
            reason = QStringLiteral("%1 is no SQL driver plugin").arg(path);
            continue;
        }
        // Made here, the plugin's instance goes to the thread the connection
        // is for, as the driver does.
        if (home && home != QThread::currentThread() && plugin->thread() == QThread::currentThread())
            plugin->moveToThread(home);
        if (QSqlDriver *made = plugin->create(qtDriverName(driver)))
            return made;
        reason = QStringLiteral("%1 makes no %2 driver").arg(path, qtDriverName(driver));
    }
    if (why)
        *why = reason;
    return nullptr;
}

bool Db::setUpSqlite(QString *error)
{
    QSqlDatabase db = handle();
    if (void *h = sqliteConnection(db)) {
        if (const SetBusyHandler setBusyHandler = busyHandlerSetter(db))
            setBusyHandler(h, &waitForTurn, nullptr);
        else
            qWarning("SQLite's busy handler not found: writers wait with the driver's own timeout");
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // Every commit is on disk before it returns, in either journal mode:
    // a bill once settled stays settled through a power cut.
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    const QString wanted = sqliteJournal() == SqliteJournal::Wal ? QStringLiteral("wal") : QStringLiteral("delete");
    const QString mode = setJournalMode(db, {}, wanted);
    // Another program may hold the file in WAL mode; joined to a second file
    // then, a transaction over both could commit in one file only. A store
    // connection still serves its own database, and the second file counts
    // as not reachable through it; a file that is itself to be joined to
    // another is refused.
    const bool mayAttach = wanted != QLatin1String("delete") || mode == wanted;
    if (!mayAttach && m_attachments.isEmpty()) {
        if (error)
            *error = QStringLiteral("the database file is open in WAL mode elsewhere and cannot be joined to a second file");
        return false;
    }
    if (mode == QLatin1String("wal")) {
        // Writes gather in the WAL file and go into the database file at a
        // checkpoint, which a commit runs by itself once the WAL holds some
        // 1,000 pages; readers still at work only delay the part they read.
        // After a checkpoint has gone through, the WAL file is cut back, so
        // that a busy day leaves no large file behind.
        q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=1000"));
        q.exec(QStringLiteral("PRAGMA journal_size_limit=16777216"));
    }
    // A file that cannot be attached, or not in rollback-journal mode,
    // leaves this connection usable for its own database; the other file
    // then counts as not reachable through it.
    m_attached.clear();
    for (const auto &[file, schema] : m_attachments) {
        if (!mayAttach)
            break;
        QSqlQuery a(db);
        a.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema));
        a.addBindValue(file);
        if (!a.exec())
            continue;
        if (setJournalMode(db, schema, QStringLiteral("delete")) != QLatin1String("delete")) {
            a.exec(QStringLiteral("DETACH DATABASE %1").arg(schema));
            continue;
        }
        m_attached << schema;
    }
    return true;
}

void Db::close()
{
    // Prepared statements belong to the connection that prepared them.
    forgetStatements();
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    m_txDepth = 0;
}

bool Db::isOpen() const
{
    return QSqlDatabase::contains(m_name) && handle().isOpen();
}

void Db::ensureOpen()
{
    if (isOpen())
        return;
    if (!m_everOpened)
        throw DbError(QStringLiteral("database not connected"));
    QString err;
    DbParams p = m_params;
    if (!open(p, &err))
        throw DbError(QStringLiteral("cannot reconnect: ") + err);
}

void Db::fail(const QSqlError &err, const QString &sql)
{
    // A connection lost on the server side is closed here, so that the next
    // use opens it again. Inside a transaction the caller's rollback decides.
    if (m_txDepth == 0) {
        bool lost = err.type() == QSqlError::ConnectionError;
        if (!lost) {
            QSqlQuery probe(handle());
            lost = !probe.exec(QStringLiteral("SELECT 1"));
        }
        if (lost)
            close();
    }
    throw DbError(err.text(), sql);
}

QVariant Db::toDbValue(const QVariant &v)
{
    if (!v.isValid())
        return v;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.isNull() ? QVariant(QMetaType(QMetaType::QString))
                          : QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QDate:
        return v.isNull() ? QVariant(QMetaType(QMetaType::QString))
                          : QVariant(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QUuid:
        return v.toUuid().toString(QUuid::Id128).toUpper();
    default:
        break;
    }
    if (v.typeId() == qMetaTypeId<Money>())
        return v.value<Money>().toString();
    return v;
}

namespace {

// How many prepared statements one connection keeps: far more than the
// texts one screen or service runs, small enough that a program running
// many generated texts does not pile them up on the server.
constexpr int kMaxCachedStatements = 256;

// Statements that change tables invalidate what was prepared against them.
bool changesSchema(const QString &sql)
{
    const QStringView t = QStringView(sql).trimmed();
    for (const char *word : {"CREATE", "ALTER", "DROP"})
        if (t.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// A text whose rows take their columns from a table as it stands (a star
// in a select list, "t.*" too): another connection adding a column changes
// how many it returns. A star between two values multiplies and is not one.
bool takesTableShape(const QString &sql)
{
    if (!sql.contains(QLatin1Char('*')))
        return false;
    static const QRegularExpression star(
        QStringLiteral(R"((?:\bSELECT\s+(?:DISTINCT\s+)?|,\s*)(?:[A-Za-z_][A-Za-z0-9_]*\.)?\*)"),
        QRegularExpression::CaseInsensitiveOption);
    return star.match(sql).hasMatch();
}

} // namespace

namespace {
// Set while row() reads its one row: nothing else runs on the connection
// before the read is finished.
thread_local int t_singleRowReads = 0;
} // namespace

bool Db::forwardOnly() const
{
    // SQLite steps through the rows as they are read, and a query that is
    // not forward-only would copy them all. PostgreSQL sends forward-only
    // rows one by one, and they are lost when the connection runs another
    // statement before the last was read; read whole, a query's rows stay
    // the caller's while other statements run. A single row read and let go
    // at once is read as it arrives there too: a whole read's record also
    // asks the server for the name of each table it comes from, a round
    // trip per table, the first of them slow in a new session.
    return !isPostgres() || t_singleRowReads > 0;
}

void Db::forgetStatements()
{
    m_statements.clear();
    m_tableColumns.clear();
    m_direct = QSqlQuery();
}

void Db::followSchemaChanges()
{
    QSqlQuery version(handle());
    // A file that cannot say is left to the statement itself to report.
    if (!version.exec(QStringLiteral("PRAGMA schema_version")) || !version.next())
        return;
    const qint64 now = version.value(0).toLongLong();
    version.finish();
    if (now == m_schemaVersion)
        return;
    // SQLite keeps reading the tables as it loaded them until a statement on
    // them finds the file changed, and prepares again inside that statement's
    // first step: the driver then writes more columns than it made room for,
    // which corrupts its memory. Reading the schema table loads the new
    // tables before anything is prepared against them.
    QSqlQuery reload(handle());
    reload.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    reload.finish();
    m_tableColumns.clear();
    m_schemaVersion = now;
}

QSqlQuery &Db::prepared(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        it->lastUse = ++m_useClock;
        return it->query;
    }
    if (m_statements.size() >= kMaxCachedStatements) {
        auto oldest = m_statements.begin();
        for (auto i = m_statements.begin(); i != m_statements.end(); ++i)
            if (i->lastUse < oldest->lastUse)
                oldest = i;
        m_statements.erase(oldest);
    }
    CachedStatement c{QSqlQuery(handle()), ++m_useClock, m_schemaVersion};
    c.query.setForwardOnly(forwardOnly());
    c.query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ++m_prepareCount;
    if (!c.query.prepare(sql))
        fail(c.query.lastError(), sql);
    return m_statements.insert(sql, std::move(c))->query;
}

QSqlQuery &Db::run(const QString &sql, const QVariantList &params)
{
    ensureOpen();
    if (m_observer)
        m_observer(sql, params);
    const bool shaped = !isPostgres() && takesTableShape(sql);
    if (shaped) {
        followSchemaChanges();
        // Prepared under tables that have changed since: prepared again.
        const auto kept = m_statements.find(sql);
        if (kept != m_statements.end() && kept->schemaVersion != m_schemaVersion)
            m_statements.erase(kept);
    }
    if (params.isEmpty()) {
        m_direct = QSqlQuery(handle());
        m_direct.setForwardOnly(forwardOnly());
        m_direct.setNumericalPrecisionPolicy(QSql::HighPrecision);
        ++m_statementCount;
        if (!m_direct.exec(sql))
            fail(m_direct.lastError(), sql);
        if (changesSchema(sql)) {
            QSqlQuery done = m_direct;
            forgetStatements();
            m_direct = done;
        }
        return m_direct;
    }
    for (int attempt = 0;; ++attempt) {
        QSqlQuery &q = prepared(sql);
        // A statement kept from an earlier read may have been read otherwise.
        q.setForwardOnly(forwardOnly());
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, toDbValue(params.at(i)));
        ++m_statementCount;
        if (q.exec())
            return q;
        const QSqlError err = q.lastError();
        m_statements.remove(sql);
        // A table changed under a prepared statement by another connection:
        // prepared again it runs, unless a transaction has already failed.
        if (attempt == 0 && m_txDepth == 0 && isPostgres() && err.nativeErrorCode() == QLatin1String("0A000"))
            continue;
        fail(err, sql);
    }
}

QSqlQuery Db::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery &q = run(sql, params);
    if (params.isEmpty() || !q.isSelect())
        return q;
    // The caller reads the rows at its own pace: the statement is its own now.
    QSqlQuery lent = std::move(q);
    m_statements.remove(sql);
    return lent;
}

int Db::execAffected(const QString &sql, const QVariantList &params)
{
    QSqlQuery &q = run(sql, params);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

QVariant Db::scalar(const QString &sql, const QVariantList &params, const QVariant &def)
{
    QSqlQuery &q = run(sql, params);
    const QVariant v = q.next() ? q.value(0) : def;
    // An unfinished read would keep SQLite's read lock.
    q.finish();
    return v;
}

std::optional<QSqlRecord> Db::row(const QString &sql, const QVariantList &params)
{
    struct SingleRowRead
    {
        SingleRowRead() { ++t_singleRowReads; }
        ~SingleRowRead() { --t_singleRowReads; }
    } reading;
    QSqlQuery &q = run(sql, params);
    std::optional<QSqlRecord> r;
    if (q.next())
        r = q.record();
    q.finish();
    return r;
}

QList<QSqlRecord> Db::rows(const QString &sql, const QVariantList &params)
{
    QSqlQuery &q = run(sql, params);
    QList<QSqlRecord> out;
    // The driver builds a record's fields (names, types, the table each
    // comes from) anew for every row it is asked for; they are the same for
    // every row of a result, so they are built once and each row only sets
    // its values into a copy.
    QSqlRecord fields;
    int columns = -1;
    while (q.next()) {
        if (columns < 0) {
            fields = q.record();
            columns = int(fields.count());
            out.append(fields);
            continue;
        }
        QSqlRecord r = fields;
        for (int i = 0; i < columns; ++i)
            r.setValue(i, q.value(i));
        out.append(r);
    }
    q.finish();
    return out;
}

QStringList Db::splitScript(const QString &script)
{
    QStringList out;
    QString current;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("--")) || t.isEmpty())
            continue;
        current += line + QLatin1Char('\n');
        if (t.endsWith(QLatin1Char(';'))) {
            out << current.trimmed().chopped(1);
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

void Db::execScript(const QString &script)
{
    for (const QString &statement : splitScript(script))
        exec(statement);
}

QDateTime Db::serverNow()
{
    const QString sql = isPostgres()
                            ? QStringLiteral("SELECT to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')")
                            : QStringLiteral("SELECT datetime('now', 'localtime')");
    return QDateTime::fromString(scalar(sql).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Db::typeFor(const QString &token) const
{
    const bool pg = isPostgres();
    if (token == QLatin1String("TEXT"))
        return pg ? QStringLiteral("CITEXT") : QStringLiteral("TEXT COLLATE NOCASE");
    if (token == QLatin1String("MONEY") || token == QLatin1String("DECIMAL"))
        return QStringLiteral("NUMERIC(19,4)");
    if (token == QLatin1String("BLOB"))
        return pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    if (token == QLatin1String("IDENTITY"))
        return pg ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    if (token == QLatin1String("SERIAL")) // numbered by the database; SQLite needs the trigger the script adds
        return pg ? QStringLiteral("BIGSERIAL") : QStringLiteral("INTEGER");
    if (token == QLatin1String("INT"))
        return QStringLiteral("INTEGER");
    if (token == QLatin1String("BIGINT"))
        return QStringLiteral("BIGINT");
    if (token == QLatin1String("FLOAT"))
        return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    throw DbError(QStringLiteral("unknown schema type token ") + token);
}

bool Db::tableExists(const QString &table)
{
    if (isPostgres())
        return scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                     "WHERE table_schema = current_schema() AND table_name = ?"),
                      {table.toLower()})
                   .toInt() > 0;
    return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {table})
               .toInt() > 0;
}

bool Db::columnExists(const QString &table, const QString &column)
{
    if (isPostgres())
        return scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.columns "
                                     "WHERE table_schema = current_schema() AND table_name = ? AND column_name = ?"),
                      {table.toLower(), column.toLower()})
                   .toInt() > 0;
    // PRAGMA takes no bound values; the table name is checked against the catalogue first.
    if (!tableExists(table))
        return false;
    const QString real = scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                                {table}).toString();
    for (const QSqlRecord &r : rows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {real}))
        if (r.value(0).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Db::lockUntilCommit(const QString &name)
{
    if (!inTransaction())
        throw DbError(QStringLiteral("lockUntilCommit outside a transaction"));
    if (isPostgres())
        scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {name});
}

QStringList Db::tableColumns(const QString &table)
{
    const QString key = table.toLower();
    const auto found = m_tableColumns.constFind(key);
    if (found != m_tableColumns.cend())
        return *found;
    QStringList columns;
    const QString sql = isPostgres() ? QStringLiteral("SELECT column_name FROM information_schema.columns "
                                                      "WHERE table_schema = current_schema() AND table_name = ? "
                                                      "ORDER BY ordinal_position")
                                     : QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid");
    for (const QSqlRecord &r : rows(sql, {isPostgres() ? key : table}))
        columns << r.value(0).toString();
    m_tableColumns.insert(key, columns);
    return columns;
}

Db::Transaction::Transaction(Db &db) : m_db(db), m_level(db.m_txDepth)
{
    if (m_level == 0) {
        m_db.ensureOpen();
        // SQLite takes the write lock at once so that two workstations queue
        // on the busy timeout instead of failing halfway.
        m_db.exec(m_db.isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        m_db.exec(QStringLiteral("SAVEPOINT lumba_sp%1").arg(m_level));
    }
    ++m_db.m_txDepth;
}

Db::Transaction::~Transaction()
{
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Db::Transaction::commit()
{
    if (m_done)
        return;
    if (m_level == 0)
        m_db.exec(QStringLiteral("COMMIT"));
    else
        m_db.exec(QStringLiteral("RELEASE SAVEPOINT lumba_sp%1").arg(m_level));
    m_done = true;
    m_db.m_txDepth = m_level;
}

void Db::Transaction::prepare(const QString &transactionId)
{
    if (m_done || m_level != 0 || !m_db.isPostgres())
        throw DbError(QStringLiteral("only an open outermost PostgreSQL transaction can be prepared"));
    // The id cannot be bound: it is checked to be letters, digits and "_".
    for (const QChar c : transactionId)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            throw DbError(QStringLiteral("invalid prepared transaction id"));
    m_db.exec(QStringLiteral("PREPARE TRANSACTION '%1'").arg(transactionId));
    m_done = true;
    m_db.m_txDepth = m_level;
}

void Db::Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    m_db.m_txDepth = m_level;
    if (!m_db.isOpen())
        return;
    QSqlQuery q(m_db.handle());
    ++m_db.m_statementCount;
    if (m_level == 0)
        q.exec(QStringLiteral("ROLLBACK"));
    else
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT lumba_sp%1").arg(m_level));
}

} // namespace lumba
