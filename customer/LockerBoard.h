#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDate;

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::customer {

// A locker's state (CY_CabinetDetail.Status): free, occupied, hired; a
// stopped locker is shown as "TY" whatever it holds, never stored so.
namespace LockerStatus {
inline const QString Free = QStringLiteral("KX");
inline const QString Occupied = QStringLiteral("ZY");
inline const QString Hired = QStringLiteral("YD");
inline const QString Stopped = QStringLiteral("TY");
} // namespace LockerStatus

// One locker on the board: its number and shown state, and the caption
// of its button (the number and the current hire's note; the number alone
// for a stopped locker).
struct LockerBoardEntry
{
    QString CabinetCode;
    QString state; // a LockerStatus code, "TY" for a stopped locker
    QString caption;
    // The button's hint: the number followed by the state.
    QString key() const { return (CabinetCode + state).trimmed(); }
};

// A board page shows 72 lockers, 8 to a row; a type shows three pages at most.
inline constexpr int kLockersPerPage = 72;
inline constexpr int kLockerPages = 3;

// What setting a locker free or occupied from the board came to.
enum class LockerStatusChange { Changed, NoNumber, NotFound, Stopped };
QString lockerStatusChangeMessage(LockerStatusChange change);

// The locker board's reads and writes on the store database. Every method
// throws DbError.
class LockerBoard
{
public:
    explicit LockerBoard(Db &db) : m_db(db) {}

    // The lockers of a type, in the order of their numbers.
    QList<LockerBoardEntry> lockersOf(const QString &cabinetTypeId) const;
    // The entries of page 1 to 3 (72 to a page); none for any other page.
    static QList<LockerBoardEntry> page(const QList<LockerBoardEntry> &entries, int page);

    // What the number lookup appends to the board's memo: two empty lines
    // and "  <number>不存在", "  <number>被占用" or "  <number> 空闲"; nothing
    // for a locker in another state.
    QStringList lookUp(const QString &number) const;

    // Sets the locker of that number free or occupied, whatever it held,
    // and clears its note (the hire columns stay). A stopped or unknown
    // locker is refused. Writes Status and CurrMemo only.
    LockerStatusChange setStatus(const QString &number, const QString &targetStatus);

    // Marks the free lockers in use whose hire is in force on `day` as
    // hired, with the hire's card, period and note: the hire with the
    // earliest start (then the lowest key) where several name one locker.
    // Never sets a locker back. One statement however many hires there
    // are; joins the caller's transaction.
    void RefreshCabinetHireStatus(const QDate &day);

private:
    Db &m_db;
};

} // namespace lumba::customer
