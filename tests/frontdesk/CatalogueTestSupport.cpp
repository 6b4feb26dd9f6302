/*
 * Database helpers for the catalogue tests. They install triggers that make a chosen update or any
 * delete fail, so a save can be broken half-way. They also create the tables that renames reach
 * when no other area has made them, and read single values. Triggers are written once for
 * PostgreSQL and once in the SQLite-style RAISE(ABORT) form. Their names come from the table and
 * column, lowercased, so allowDelete finds the trigger that refuseDelete made. Any statement that
 * fails ends the whole test run through qFatal.
 */
#include "tests/frontdesk/CatalogueTestSupport.h"

#include <QSqlError>
#include <QSqlQuery>

namespace lumba::test {

namespace {

// Runs the statement on the Db's own connection. A failure aborts with the SQL text and the
// driver's error.
void run(Db &db, const QString &sql)
{
    QSqlQuery q(db.handle());
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

} // namespace

// For table CY_Dish and column Name the trigger is refuse_cy_dish_name. The value is spliced in as
// a quoted literal. PostgreSQL needs a trigger function before the trigger; the other branch puts
// the condition in the trigger's WHEN clause.
void refuseUpdate(Db &db, const QString &table, const QString &column, const QString &value)
{
    const QString name = QStringLiteral("refuse_%1_%2").arg(table, column).toLower();
    if (db.isPostgres()) {
        run(db, QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $body$ BEGIN "
                               "IF NEW.%2 = '%3' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $body$ "
                               "LANGUAGE plpgsql")
                    .arg(name, column, value));
        run(db, QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 FOR EACH ROW EXECUTE FUNCTION %1()").arg(name, table));
    } else {
        run(db, QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 WHEN NEW.%3 = '%4' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(name, table, column, value));
    }
}

// Blocks every row delete with the same error text as refuseUpdate. No function or trigger of the
// same name may already exist, or the CREATE fails and aborts the run.
void refuseDelete(Db &db, const QString &table)
{
    const QString name = QStringLiteral("refuse_delete_%1").arg(table).toLower();
    if (db.isPostgres()) {
        run(db, QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $body$ BEGIN RAISE EXCEPTION 'refused'; END $body$ "
                               "LANGUAGE plpgsql")
                    .arg(name));
        run(db, QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 FOR EACH ROW EXECUTE FUNCTION %1()").arg(name, table));
    } else {
        run(db, QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(name, table));
    }
}

// On PostgreSQL the trigger is dropped before its function, because the function cannot be dropped
// while a trigger uses it.
void allowDelete(Db &db, const QString &table)
{
    const QString name = QStringLiteral("refuse_delete_%1").arg(table).toLower();
    if (db.isPostgres()) {
        run(db, QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
        run(db, QStringLiteral("DROP FUNCTION %1()").arg(name));
    } else {
        run(db, QStringLiteral("DROP TRIGGER %1").arg(name));
    }
}

// A table that already exists is left as it is, even if it lacks a listed column. A missing one is
// created with every listed column of the Db's type for TEXT.
void ensureRenameTargets(Db &db)
{
    const QString text = db.typeFor(QStringLiteral("TEXT"));
    const struct
    {
        const char *table;
        const char *columns;
    } tables[] = {
        {"CY_TaoCaiDetail", "TaoCaiID, ItemID, ItemName, ItemTypeFlg"},
        {"CY_PushItem", "ItemCode, ItemName, ItemTypeFlg, UnitID"},
        {"TPQ_BindItem", "CheckTypeID, BindItemID, BindItemName, BindItemTypeFlag"},
        {"CY_ConsumeRule", "ItemCode, ItemName, ItemTypeFlag"},
        {"HY_CardTypeAgio", "CardTypeID, ItemTypeID, ItemTypeFalg"},
    };
    for (const auto &t : tables) {
        if (db.tableExists(QString::fromLatin1(t.table)))
            continue;
        QStringList cols;
        // The column lists are split on ", " exactly, so each entry must keep that separator.
        for (const QString &c : QString::fromLatin1(t.columns).split(QStringLiteral(", ")))
            cols << c + QLatin1Char(' ') + text;
        run(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(QString::fromLatin1(t.table), cols.join(QStringLiteral(", "))));
    }
}

QString textOf(Db &db, const QString &sql, const QVariantList &params)
{
    return db.scalar(sql, params).toString();
}

// An empty result or a non-numeric value converts to 0.
int countOf(Db &db, const QString &sql, const QVariantList &params)
{
    return db.scalar(sql, params).toInt();
}

} // namespace lumba::test
