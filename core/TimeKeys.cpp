/*
 * Builds time-stamped keys that no row of a table yet holds in a column. uniqueTimeKey asks the
 * database about each candidate and steps past taken ones; newTimeKey starts it at the clock's
 * now, and keepTimeKeyUnique starts it at the moment parsed back from an existing key.
 */
#include "core/TimeKeys.h"

#include "core/Clock.h"
#include "core/Db.h"

namespace lumba {

QString uniqueTimeKey(Db &db, const QString &table, const QString &column, const QString &prefix, const QDateTime &at,
                      const QString &format)
{
    // A format containing "zzz" steps one millisecond per clash ("HHmmsszzz"); any other format
    // steps one second ("yyMMddHHmmss").
    const bool milliseconds = format.contains(QLatin1String("zzz"));
    const QString taken = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column);
    QDateTime t = at;
    QString key = prefix + t.toString(format);
    // A day holds 86,400,000 milliseconds: the search always ends.
    for (int i = 0; i < 86400000 && db.scalar(taken, {key}).toInt() > 0; ++i) {
        t = milliseconds ? t.addMSecs(1) : t.addSecs(1);
        key = prefix + t.toString(format);
    }
    return key;
}

QString newTimeKey(Db &db, const Clock &clock, const QString &table, const QString &column, const QString &prefix,
                   const QString &format)
{
    return uniqueTimeKey(db, table, column, prefix, clock.now(), format);
}

QString keepTimeKeyUnique(Db &db, const QString &table, const QString &column, const QString &prefix, const QString &key,
                          const QString &format, const QDate &day)
{
    const QString moment = key.mid(prefix.size());
    QDateTime at = QDateTime::fromString(moment, format);
    if (!at.isValid() || !key.startsWith(prefix))
        return key;
    // A format with neither year nor day parses onto a default date, which the given day replaces
    // while the time is kept.
    if (!format.contains(QLatin1Char('y')) && !format.contains(QLatin1Char('d')))
        at = QDateTime(day, at.time());
    return uniqueTimeKey(db, table, column, prefix, at, format);
}

} // namespace lumba
