#pragma once

#include <QDateTime>

namespace lumba {

class Db;

// Every "now" and "today" of the system. It follows the database server's
// clock as an offset from this PC's clock, so all workstations agree with
// the server without the desk program setting the PC clock.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }

    // Takes the database server's time as this program's time from here on.
    // False when the server gave no time (the clock then keeps going as it
    // was); database errors reach the caller (DbError). A clock that does not
    // follow a server (a test's fixed time) keeps its time and answers true.
    virtual bool followServer(Db &db);
    // Makes now() answer t from here on. The PC clock itself is not touched.
    virtual void setNow(const QDateTime &t) = 0;
};

class ServerClock : public Clock
{
public:
    QDateTime now() const override;
    bool followServer(Db &db) override;
    void setNow(const QDateTime &t) override;
    // As followServer, but a database error only answers false.
    bool syncWith(Db &db);
    qint64 offsetMs() const { return m_offsetMs; }

private:
    qint64 m_offsetMs = 0;
};

// A clock that stands still unless moved; for tests.
class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime t = QDateTime(QDate(2024, 3, 5), QTime(10, 0))) : m_now(std::move(t)) {}
    QDateTime now() const override { return m_now; }
    void setNow(const QDateTime &t) override { m_now = t; }
    void set(const QDateTime &t) { m_now = t; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

// Sets this program's time (the clock service), in place of the PC clock,
// which a desk program on this platform does not set.
void SetLocalClock(Clock &clock, const QDateTime &t);

} // namespace lumba
