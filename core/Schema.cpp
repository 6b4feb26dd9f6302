#include "Schema.h"
#include "Db.h"

#include <QFile>
#include <QRegularExpression>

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

QList<QPair<int, QString>> schemaVersions(Db &db, const QString &scriptText)
{
    static const QRegularExpression token(QStringLiteral("\\{([A-Z]+)\\}"));
    static const QRegularExpression header(QStringLiteral("^--\\s*version:\\s*(\\d+)\\s*$"));
    QList<QPair<int, QString>> out;
    int version = 0;
    QString body;
    auto flush = [&] {
        if (version > 0 && !body.trimmed().isEmpty())
            out.append({version, body});
        body.clear();
    };
    for (const QString &line : scriptText.split(QLatin1Char('\n'))) {
        const auto m = header.match(line.trimmed());
        if (m.hasMatch()) {
            flush();
            version = m.captured(1).toInt();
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

void applySchemas(Db &db, const QList<SchemaModule> &modules)
{
    if (db.isPostgres())
        db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    if (!db.tableExists(QStringLiteral("Sys_SchemaVersion"))) {
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Sys_SchemaVersion (ModuleName %1 PRIMARY KEY, Version INTEGER NOT NULL)")
                    .arg(db.typeFor(QStringLiteral("TEXT"))));
    }
    for (const SchemaModule &m : modules) {
        QFile f(m.resourcePath);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("schema script missing: ") + m.resourcePath);
        const QString text = QString::fromUtf8(f.readAll());
        const auto versions = schemaVersions(db, text);
        // One transaction per module, under a lock, so that two programs
        // starting at once on a new database do not both create the tables.
        Db::Transaction tx(db);
        if (db.isPostgres())
            db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7140314)"));
        const int current = db.scalar(QStringLiteral("SELECT Version FROM Sys_SchemaVersion WHERE ModuleName = ?"),
                                      {m.name}, 0).toInt();
        for (const auto &[version, body] : versions) {
            if (version <= current)
                continue;
            db.execScript(body);
            if (db.execAffected(QStringLiteral("UPDATE Sys_SchemaVersion SET Version = ? WHERE ModuleName = ?"),
                                {version, m.name}) == 0)
                db.exec(QStringLiteral("INSERT INTO Sys_SchemaVersion (ModuleName, Version) VALUES (?, ?)"),
                        {m.name, version});
        }
        tx.commit();
    }
}

} // namespace lumba
