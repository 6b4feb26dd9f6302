/*
 * Formats keys as lead, optional date and time of day, and finds the first key from a starting
 * moment that a test accepts. firstTaken walks the moments with next and formats each one with at.
 * freeKey's test asks whether the table already holds the key. insert's test runs the insert
 * itself and counts it as won when a row was affected.
 */
#include "core/TimeStampedKey.h"

#include "core/Clock.h"
#include "core/Db.h"

namespace lumba {

QString TimeStampedKey::at(const QDateTime &moment) const
{
    QString key = m_lead;
    if (m_date == Date::Short)
        key += moment.toString(QStringLiteral("yyMMdd"));
    else if (m_date == Date::Long)
        key += moment.toString(QStringLiteral("yyyyMMdd"));
    key += moment.toString(m_time == Time::Millis ? QStringLiteral("HHmmsszzz") : QStringLiteral("HHmmss"));
    return key;
}

QDateTime TimeStampedKey::next(const QDateTime &moment) const
{
    return m_time == Time::Millis ? moment.addMSecs(1) : moment.addSecs(1);
}

QString TimeStampedKey::firstTaken(const QDateTime &from, const std::function<bool(const QString &)> &take) const
{
    // Far more rows than a store makes in one burst; a key without
    // milliseconds and without a date may have to go round a whole day.
    const int maxSteps = m_time == Time::Millis ? 1000 : 86400;
    QDateTime moment = from;
    for (int step = 0; step < maxSteps; ++step, moment = next(moment)) {
        const QString key = at(moment);
        if (take(key))
            return key;
    }
    throw DbError(QStringLiteral("no free key from %1").arg(at(from)));
}

QString TimeStampedKey::freeKey(Db &db, const QDateTime &from, const QString &table, const QString &column) const
{
    const QString taken = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column);
    return firstTaken(from, [&](const QString &key) { return db.scalar(taken, {key}, 0).toInt() == 0; });
}

QString TimeStampedKey::freeKey(Db &db, const Clock &clock, const QString &table, const QString &column) const
{
    return freeKey(db, clock.now(), table, column);
}

QString TimeStampedKey::insert(Db &db, const QDateTime &from, const QString &insertSql, QVariantList params,
                               int keyIndex) const
{
    return firstTaken(from, [&](const QString &key) {
        // params is taken by value, so the caller's list is untouched; each attempt overwrites the
        // slot at keyIndex, e.g. with keyIndex 1 and {name, _, note} the middle value becomes the
        // key tried.
        params[keyIndex] = key;
        // An insert skipped by its ON CONFLICT clause affects no rows, so the next moment is
        // tried.
        return db.execAffected(insertSql, params) > 0;
    });
}

QString TimeStampedKey::insert(Db &db, const Clock &clock, const QString &insertSql, QVariantList params,
                               int keyIndex) const
{
    return insert(db, clock.now(), insertSql, std::move(params), keyIndex);
}

} // namespace lumba
