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
};

class ServerClock : public Clock
{
public:
    QDateTime now() const override;
    // Takes the server's time and keeps its difference from the PC clock.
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
    void set(const QDateTime &t) { m_now = t; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

} // namespace lumba
