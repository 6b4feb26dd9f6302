#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <functional>

namespace lumba {

class Clock;
class Db;

// Keys made from the moment a row is created: a fixed lead (the store's
// HotelID, a letter, or nothing), the date ("yyMMdd", "yyyyMMdd" or none)
// and the time of day ("HHmmsszzz" or "HHmmss"), as in "01240305101500123".
//
// Two rows made in one moment (two workstations, or one quick hand) would
// get one key: a key that is taken moves on to the next millisecond, or to
// the next second for keys without milliseconds, so that keys keep their
// form and stay unique. Every key of this kind is made here.
class TimeStampedKey
{
public:
    enum class Date { None, Short /* yyMMdd */, Long /* yyyyMMdd */ };
    enum class Time { Seconds /* HHmmss */, Millis /* HHmmsszzz */ };

    TimeStampedKey(QString lead, Date date, Time time) : m_lead(std::move(lead)), m_date(date), m_time(time) {}

    // The common forms: the store's HotelID, "yyMMdd" and "HHmmsszzz" (card
    // log, redemptions, coaching, complaints, leave, body checks ...), and
    // the store with the long date ("yyyyMMdd") for locker hires.
    static TimeStampedKey storeMillis(const QString &hotelId) { return {hotelId, Date::Short, Time::Millis}; }
    static TimeStampedKey storeLongDateMillis(const QString &hotelId) { return {hotelId, Date::Long, Time::Millis}; }

    // The key of one moment, taken or not.
    QString at(const QDateTime &moment) const;
    // The moment after `moment` that gives the next key of this form.
    QDateTime next(const QDateTime &moment) const;

    // The first key from `from` on that `take` accepts: take(key) tries to
    // use the key and answers false when another row already has it.
    // Throws DbError when no key of a whole second (a whole day for keys
    // without milliseconds) is accepted.
    QString firstTaken(const QDateTime &from, const std::function<bool(const QString &key)> &take) const;

    // The first key from the clock's now that no row of table has in column.
    // For a key shown before its row is written; the insert below is the one
    // that two workstations cannot both win.
    QString freeKey(Db &db, const Clock &clock, const QString &table, const QString &column) const;
    QString freeKey(Db &db, const QDateTime &from, const QString &table, const QString &column) const;

    // Runs `insert`, whose value number keyIndex is the key and which ends in
    // "ON CONFLICT (key column) DO NOTHING", with the first key from `from`
    // that no other row has; returns that key. A taken key leaves no failed
    // statement behind, so the caller's transaction goes on. Throws DbError.
    QString insert(Db &db, const QDateTime &from, const QString &insertSql, QVariantList params, int keyIndex = 0) const;
    QString insert(Db &db, const Clock &clock, const QString &insertSql, QVariantList params, int keyIndex = 0) const;

private:
    QString m_lead;
    Date m_date;
    Time m_time;
};

} // namespace lumba
