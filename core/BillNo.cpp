#include "core/BillNo.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Ids.h"

#include <QDate>
#include <QRegularExpression>

namespace lumba {

namespace {

bool isWholeNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text.trimmed()).hasMatch();
}

// Adds one to the counter of (code, year, month, day), creating it at 1 when
// it is new, in one statement: the unique key on those four columns makes
// two workstations queue on the row instead of both reading the same value.
// CurLsh is text: it is trimmed and cast to a whole number on the database;
// SQLite's cast would turn a non-number into 0, so there the increment
// yields NULL, which the NOT NULL column refuses.
qint64 drawCounter(Db &db, const QString &code, const QString &year, const QString &month, const QString &day)
{
    const QString increment =
        db.isPostgres()
            ? QStringLiteral("CAST(CAST(btrim(CAST(Sys_Maxlsh.CurLsh AS TEXT)) AS BIGINT) + 1 AS TEXT)")
            : QStringLiteral("CASE WHEN trim(Sys_Maxlsh.CurLsh) <> '' AND trim(Sys_Maxlsh.CurLsh) NOT GLOB '*[^0-9]*' "
                             "THEN CAST(CAST(trim(Sys_Maxlsh.CurLsh) AS INTEGER) + 1 AS TEXT) END");
    const QString sql = QStringLiteral("INSERT INTO Sys_Maxlsh (LshID, LshCode, CurYear, CurMonth, CurDay, CurLsh) "
                                       "VALUES (?, ?, ?, ?, ?, '1') "
                                       "ON CONFLICT (LshCode, CurYear, CurMonth, CurDay) DO UPDATE SET CurLsh = ")
                        + increment + QStringLiteral(" RETURNING CurLsh");

    // A savepoint inside the caller's transaction, so that a failure here
    // leaves the caller's transaction usable for its own clean-up.
    Db::Transaction tx(db);
    QString value;
    try {
        value = db.scalar(sql, {NewGuidKey(), code, year, month, day}).toString();
    } catch (const DbError &e) {
        tx.rollback();
        const QVariant stored = db.scalar(QStringLiteral("SELECT CurLsh FROM Sys_Maxlsh WHERE LshCode = ? AND CurYear = ? "
                                                         "AND CurMonth = ? AND CurDay = ?"),
                                          {code, year, month, day});
        if (stored.isValid() && !isWholeNumber(stored.toString()))
            throw DbError(QStringLiteral("Sys_Maxlsh: the counter of \"%1\" holds \"%2\", not a whole number")
                              .arg(code, stored.toString()),
                          e.sql());
        throw;
    }
    tx.commit();
    bool ok = false;
    const qint64 n = value.trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("Sys_Maxlsh: the counter of \"%1\" gave \"%2\"").arg(code, value));
    return n;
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

QString GetBillNo(Db &db, const Clock &clock, const QString &code, const QString &period)
{
    return GetBillNoOfDate(db, code, clock.today().toString(QStringLiteral("yyyy-MM-dd")), period);
}

QString GetNextSerial(Db &db, const QString &code)
{
    // Empty texts, not NULLs: the undated counter's date columns are ''.
    const QString none = QStringLiteral("");
    return QString::number(drawCounter(db, code, none, none, none));
}

} // namespace lumba
