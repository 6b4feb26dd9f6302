#include "core/BillNo.h"
#include "core/BillNoIn.h"
#include "core/BillNoBlock.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Ids.h"

#include <QDate>
#include <QRegularExpression>

namespace lumba {

namespace {

// A counter text that the database adds one to: digits only, with blanks
// around them, and short enough for a 64-bit number.
bool isWholeNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    return digits.match(text.trimmed()).hasMatch();
}

// The counter after one more draw, as the database works it out from
// CurLsh (text). A counter that is not a whole number stays as it is, so
// that the statement itself never fails on it: inside a caller's
// transaction a failed statement would spoil the whole transaction on
// PostgreSQL. The caller sees the unchanged text and reports it.
QString incrementExpression(bool postgres)
{
    return postgres
               ? QStringLiteral("CASE WHEN btrim(CAST(Sys_Maxlsh.CurLsh AS TEXT)) ~ '^[0-9]{1,18}$' "
                                "THEN CAST(CAST(btrim(CAST(Sys_Maxlsh.CurLsh AS TEXT)) AS BIGINT) + 1 AS TEXT) "
                                "ELSE Sys_Maxlsh.CurLsh END")
               : QStringLiteral("CASE WHEN trim(Sys_Maxlsh.CurLsh) <> '' AND trim(Sys_Maxlsh.CurLsh) NOT GLOB '*[^0-9]*' "
                                "AND length(trim(Sys_Maxlsh.CurLsh)) <= 18 "
                                "THEN CAST(CAST(trim(Sys_Maxlsh.CurLsh) AS INTEGER) + 1 AS TEXT) "
                                "ELSE Sys_Maxlsh.CurLsh END");
}

// Adds one to the counter of (code, year, month, day), creating it at 1
// when it is new, in one statement and one round trip: the unique key on
// those four columns makes two workstations queue on the row instead of
// both reading the same value. Outside a transaction the statement is its
// own; inside the caller's it needs no savepoint, since nothing it can
// meet in the counter makes it fail.
// Adds `count` to the counter of (code, year, month, day) in one statement,
// as drawCounter adds one: the caller owns every number from the answer
// minus count plus one to the answer.
qint64 drawCounterBlock(Db &db, const QString &code, const QString &year, const QString &month, const QString &day,
                        qint64 count)
{
    const bool pg = db.isPostgres();
    const QString step = pg ? QStringLiteral("CAST(? AS BIGINT)") : QStringLiteral("CAST(? AS INTEGER)");
    QString increment = incrementExpression(pg);
    increment.replace(QStringLiteral("+ 1 AS"), QStringLiteral("+ ") + step + QStringLiteral(" AS"));
    const QString sql = QStringLiteral("INSERT INTO Sys_Maxlsh (LshID, LshCode, CurYear, CurMonth, CurDay, CurLsh) "
                                       "VALUES (?, ?, ?, ?, ?, ?) "
                                       "ON CONFLICT (LshCode, CurYear, CurMonth, CurDay) DO UPDATE SET CurLsh = ")
                        + increment + QStringLiteral(" RETURNING CurLsh");
    const QString value =
        db.scalar(sql, {NewGuidKey(), code, year, month, day, QString::number(count), count}).toString();
    if (!isWholeNumber(value))
        throw DbError(QStringLiteral("Sys_Maxlsh: the counter of \"%1\" holds \"%2\", not a whole number").arg(code, value));
    return value.trimmed().toLongLong();
}

qint64 drawCounter(Db &db, const QString &code, const QString &year, const QString &month, const QString &day,
                   const QString &counterTable = QStringLiteral("Sys_Maxlsh"))
{
    static const QString sqlite = QStringLiteral("INSERT INTO Sys_Maxlsh (LshID, LshCode, CurYear, CurMonth, CurDay, CurLsh) "
                                                 "VALUES (?, ?, ?, ?, ?, '1') "
                                                 "ON CONFLICT (LshCode, CurYear, CurMonth, CurDay) DO UPDATE SET CurLsh = ")
                                  + incrementExpression(false) + QStringLiteral(" RETURNING CurLsh");
    static const QString postgres = QString(sqlite).replace(incrementExpression(false), incrementExpression(true));
    QString sql = db.isPostgres() ? postgres : sqlite;
    // Another database's counters: only the table of the INSERT is named
    // with its schema; the upsert's expressions name it without.
    if (counterTable != QLatin1String("Sys_Maxlsh"))
        sql.replace(QStringLiteral("INSERT INTO Sys_Maxlsh "), QStringLiteral("INSERT INTO %1 ").arg(counterTable));
    const QString value = db.scalar(sql, {NewGuidKey(), code, year, month, day}).toString();
    if (!isWholeNumber(value))
        throw DbError(QStringLiteral("Sys_Maxlsh: the counter of \"%1\" holds \"%2\", not a whole number").arg(code, value));
    return value.trimmed().toLongLong();
}

} // namespace

QString BillCounterText(qint64 counter)
{
    return QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0'));
}

QString GetBillNoOfDate(Db &db, const QString &code, const QString &dateText, const QString &period)
{
    Q_UNUSED(period)
    // An empty or malformed date would share the undated counter of the code.
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw DbError(QStringLiteral("bill number: \"%1\" is not a date yyyy-MM-dd").arg(dateText));
    const QString year = dateText.left(4);
    const QString month = dateText.mid(5, 2);
    const QString day = dateText.right(2);
    const qint64 n = drawCounter(db, code, year, month, day);
    return code + year.right(2) + month + day + BillCounterText(n);
}

QStringList GetBillNosOfDate(Db &db, const QString &code, const QString &dateText, int count)
{
    QStringList out;
    if (count <= 0)
        return out;
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw DbError(QStringLiteral("bill number: \"%1\" is not a date yyyy-MM-dd").arg(dateText));
    const QString year = dateText.left(4);
    const QString month = dateText.mid(5, 2);
    const QString day = dateText.right(2);
    const qint64 last = drawCounterBlock(db, code, year, month, day, count);
    for (qint64 n = last - count + 1; n <= last; ++n)
        out << code + year.right(2) + month + day + BillCounterText(n);
    return out;
}

QString GetBillNo(Db &db, const Clock &clock, const QString &code, const QString &period)
{
    return GetBillNoOfDate(db, code, clock.today().toString(QStringLiteral("yyyy-MM-dd")), period);
}

QString GetBillNoIn(Db &db, const QString &counterTable, const Clock &clock, const QString &code)
{
    static const QRegularExpression name(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*\\.)?Sys_Maxlsh$"));
    if (!name.match(counterTable).hasMatch())
        throw DbError(QStringLiteral("bill number: \"%1\" is not a counter table").arg(counterTable));
    const QString dateText = clock.today().toString(QStringLiteral("yyyy-MM-dd"));
    const qint64 n = drawCounter(db, code, dateText.left(4), dateText.mid(5, 2), dateText.right(2), counterTable);
    return code + dateText.mid(2, 2) + dateText.mid(5, 2) + dateText.right(2) + BillCounterText(n);
}

QString GetNextSerial(Db &db, const QString &code)
{
    // Empty texts, not NULLs: the undated counter's date columns are ''.
    const QString none = QStringLiteral("");
    return QString::number(drawCounter(db, code, none, none, none));
}

} // namespace lumba
