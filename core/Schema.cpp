#include "core/Schema.h"
#include "core/Db.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

static void initCoreResources()
{
    Q_INIT_RESOURCE(core);
}

namespace lumba {

SchemaModule coreSchema()
{
    initCoreResources();
    return {QStringLiteral("core"), QStringLiteral(":/lumba/core/schema.sql")};
}

namespace {

// The version a "-- version: N" header line stands for; none for any other
// line. Scripts are read at every start, so the lines are looked at
// directly rather than through a regular expression.
std::optional<int> versionHeader(QStringView line)
{
    line = line.trimmed();
    if (!line.startsWith(u"--"))
        return std::nullopt;
    line = line.sliced(2).trimmed();
    if (!line.startsWith(u"version:"))
        return std::nullopt;
    line = line.sliced(8).trimmed();
    if (line.isEmpty() || !std::all_of(line.begin(), line.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const int version = line.toInt(&ok);
    return ok ? std::optional<int>(version) : std::nullopt;
}

// The highest version header of a script.
int newestVersion(const QString &scriptText)
{
    int newest = 0;
    for (QStringView line : QStringView(scriptText).split(u'\n'))
        if (const auto version = versionHeader(line))
            newest = std::max(newest, *version);
    return newest;
}

} // namespace

QList<QPair<int, QString>> schemaVersions(Db &db, const QString &scriptText)
{
    static const QRegularExpression token(QStringLiteral("\\{([A-Z]+)\\}"));
    QList<QPair<int, QString>> out;
    int version = 0;
    QString body;
    auto flush = [&] {
        if (version > 0 && !body.trimmed().isEmpty())
            out.append({version, body});
        body.clear();
    };
    for (const QString &line : scriptText.split(QLatin1Char('\n'))) {
        if (const auto header = versionHeader(line)) {
            flush();
            version = *header;
            continue;
        }
        QString l = line;
        // Lines for one dialect only: "--sqlite: ..." and "--postgres: ...".
        const QString trimmed = l.trimmed();
        if (trimmed.startsWith(QLatin1String("--sqlite:")) || trimmed.startsWith(QLatin1String("--postgres:"))) {
            const bool forPg = trimmed.startsWith(QLatin1String("--postgres:"));
            if (forPg != db.isPostgres())
                continue;
            l = trimmed.mid(trimmed.indexOf(QLatin1Char(':')) + 1);
        }
        QRegularExpressionMatch t;
        int from = 0;
        while ((t = token.match(l, from)).hasMatch()) {
            const QString type = db.typeFor(t.captured(1));
            l.replace(t.capturedStart(), t.capturedLength(), type);
            from = t.capturedStart() + type.size();
        }
        body += l + QLatin1Char('\n');
    }
    flush();
    return out;
}

QString qualifyDdl(const QString &statement, const QString &schemaName)
{
    if (schemaName.isEmpty())
        return statement;
    static const QRegularExpression ddl(
        QStringLiteral("^(\\s*(?:CREATE\\s+(?:UNIQUE\\s+)?(?:TABLE|INDEX|TRIGGER|VIEW)(?:\\s+IF\\s+NOT\\s+EXISTS)?|ALTER\\s+TABLE|DROP\\s+(?:TABLE|INDEX|TRIGGER|VIEW)(?:\\s+IF\\s+EXISTS)?)\\s+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = statement;
    const auto m = ddl.match(out);
    if (m.hasMatch())
        out.insert(m.capturedEnd(1), schemaName + QLatin1Char('.'));
    return out;
}

void applySchemas(Db &db, const QList<SchemaModule> &modules, const QString &attachedSchema)
{
    const QString prefix = attachedSchema.isEmpty() ? QString() : attachedSchema + QLatin1Char('.');
    const QString versionTable = prefix + QStringLiteral("Sys_SchemaVersion");
    const QString readVersions = QStringLiteral("SELECT ModuleName, Version FROM %1").arg(versionTable);
    // The versions as they stand, read in one statement: on a database
    // that is up to date (every start but the first after an update) that
    // is the only statement, and no module is locked or read again. A
    // program starting on a server over the network would otherwise wait
    // for four round trips per module. The version table (and on
    // PostgreSQL the extension the tables' codes need) is made when the
    // read fails on a new database; inside a transaction, where a failed
    // statement would end it, first.
    bool tableMade = false;
    const auto makeVersionTable = [&] {
        if (tableMade)
            return;
        // Under the upgrade's lock: two programs making the extension or
        // the table at the same moment would otherwise both insert it into
        // PostgreSQL's catalogue, and the second fails ("IF NOT EXISTS"
        // only looks before).
        Db::Transaction tx(db);
        if (db.isPostgres()) {
            db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7140314)"));
            db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        }
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ModuleName %2 PRIMARY KEY, Version INTEGER NOT NULL)")
                    .arg(versionTable, db.typeFor(QStringLiteral("TEXT"))));
        tx.commit();
        tableMade = true;
    };
    // Read by position: a record of the rows would cost PostgreSQL a look-up
    // of the table's name.
    QHash<QString, int> stored;
    const auto readStored = [&] {
        QSqlQuery q = db.exec(readVersions);
        while (q.next())
            stored.insert(q.value(0).toString().toLower(), q.value(1).toInt());
        q.finish();
    };
    bool read = false;
    if (!db.inTransaction()) {
        try {
            readStored();
            read = true;
        } catch (const DbError &) {
            // No version table yet: made below.
        }
    }
    if (!read) {
        makeVersionTable();
        readStored();
    }
    for (const SchemaModule &m : modules) {
        QFile f(m.resourcePath);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("schema script missing: ") + m.resourcePath);
        const QString text = QString::fromUtf8(f.readAll());
        // Only the version headers are read to see whether the module is up
        // to date; the whole script is worked through only when it is not.
        const int newest = newestVersion(text);
        if (newest <= stored.value(m.name.toLower(), 0))
            continue;
        makeVersionTable();
        const auto versions = schemaVersions(db, text);
        // One transaction per module, under a lock, so that two programs
        // starting at once on a new database do not both create the tables;
        // the version is read again inside it, where no one else can change it.
        Db::Transaction tx(db);
        if (db.isPostgres())
            db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7140314)"));
        const int current = db.scalar(QStringLiteral("SELECT Version FROM %1 WHERE ModuleName = ?").arg(versionTable),
                                      {m.name}, 0).toInt();
        for (const auto &[version, body] : versions) {
            if (version <= current)
                continue;
            for (const QString &statement : Db::splitScript(body))
                db.exec(qualifyDdl(statement, attachedSchema));
            if (db.execAffected(QStringLiteral("UPDATE %1 SET Version = ? WHERE ModuleName = ?").arg(versionTable),
                                {version, m.name}) == 0)
                db.exec(QStringLiteral("INSERT INTO %1 (ModuleName, Version) VALUES (?, ?)").arg(versionTable),
                        {m.name, version});
        }
        stored.insert(m.name.toLower(), std::max(current, newest));
        tx.commit();
    }
}

} // namespace lumba
