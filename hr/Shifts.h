#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace lumba {
class Clock;
class Db;
}

namespace lumba::hr {

// One working period of an attendance shift: on-duty and off-duty time
// ("HH:mm", or empty when the period is not used) and whether a punch is
// required at each end.
struct ShiftPeriod
{
    QString itime;
    QString otime;
    bool lit = false;
    bool lot = false;
    bool operator==(const ShiftPeriod &) const = default;
};

// One attendance shift (KQ_BanCi): the code rosters store, its name, its
// nominal minutes, up to three periods (only the third may run past
// midnight) and whether it is a night shift.
struct Shift
{
    QString Bc_no;
    QString Bc_nm;
    int Bc_times = 480;
    std::array<ShiftPeriod, 3> periods;
    bool ispass = false;
    QString HotelID;
    bool operator==(const Shift &) const = default;
};

// The prefix of new shift codes, drawn from the bill numbers.
inline constexpr const char *kShiftCodePrefix = "BanCI";

// The first thing wrong with a shift about to be saved, as the editor says
// it, or empty when it may be saved: the code, the name, then the six times
// in order (on duty, off duty; period one to three).
QString shiftSaveRefusal(const Shift &shift);

// The minutes a shift's periods add up to: for each period with both times
// filled, off-duty minus on-duty minutes (periods one and two as they
// come, even negative; period three plus 1440 when its start is not earlier
// than its end). Empty when the sum is negative or a filled time cannot be
// read as hours and minutes: the caller keeps what it has.
std::optional<int> proposedShiftMinutes(const std::array<ShiftPeriod, 3> &periods);

// The attendance shifts as their windows read and write them.
class ShiftBook
{
public:
    explicit ShiftBook(Db &db) : m_db(db) {}

    // Every shift of every store, by code. DbError on failure.
    QList<Shift> list();
    std::optional<Shift> find(const QString &code);
    // A new shift as the editor starts it: a code drawn from the bill
    // numbers, 480 minutes, every flag off, the operator's store.
    Shift startNew(const Clock &clock, const QString &hotelId);
    // Stores a new shift (originalCode empty) or the changed columns of a
    // stored one, in one transaction. A code taken by another shift, or a
    // shift deleted meanwhile, throws DbError and changes nothing.
    void save(const Shift &shift, const Shift *original);
    // Deletes the shift; rosters keep the code. Returns the rows deleted.
    int remove(const QString &code);
    // The trimmed name of every shift by its code (case as the database
    // compares codes: without regard to case), read with one statement.
    QHash<QString, QString> names();

private:
    Db &m_db;
};

// The key under which names() files a code.
QString shiftNameKey(const QString &code);

} // namespace lumba::hr
