#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

// The technicians' own start and end of a timed service by shift card: the
// card window lists the services assigned and not yet ended, and a swipe
// starts the clock of the technician's latest one or, when little enough
// time is left, ends all of his services and sends him back to the queue.
namespace lumba::terminal {

// One assigned or running timed rotation line, as the card window lists it.
struct OpenServiceRow
{
    QString BuyItemLsh, WaiterCode, RoomDetailName, WaiterPzTime, SvrStartTime, SvrEndTime, NowShift, DishName;
    QString DishCardSn, AdminName, Operator, Memo, WaiterQiZhongFlag, BuyDishDate;
    qint64 ShowOrder = 0;
    // "余 时" and "技师延时" in whole minutes; empty when the line's times
    // do not allow them.
    std::optional<int> OverTimeMuch, WaiterOverTimeMuch;

    bool started() const { return WaiterQiZhongFlag.compare(QLatin1String("n"), Qt::CaseInsensitive) != 0; }
};

// Every assigned, not ended timed rotation line with a technician, by
// technician code and, within one technician, the latest dispatched first.
// One query.
QList<OpenServiceRow> loadOpenServices(Db &db, const QDateTime &now);

// What a swipe did.
enum class ServiceSwipeOutcome {
    Nothing,   // nothing typed
    NoCard,    // the card is bound to nobody
    NoService, // the technician has no open line
    Untimed,   // his open line is of an item that is not timed: the cashier ends it
    Started,
    TooEarly,  // more minutes left than a swipe may end
    Ended,
    Lost,      // another workstation changed the line first; nothing written
    Failed,    // the database failed; nothing written
};

struct ServiceSwipeResult
{
    ServiceSwipeOutcome outcome = ServiceSwipeOutcome::Nothing;
    QString waiterCode;
    QStringList memo; // the memo's lines
    QString memoText() const { return memo.join(QLatin1Char('\n')); }
};

// A card swipe on the start and end window. Each swipe is one transaction
// that reads the technician's open lines as they stand now (locked on
// PostgreSQL, plates first), closes his waiting service-start notices and
// starts or ends the service with conditional updates, so that a service
// is started and ended once whichever workstation comes first, and a
// failed swipe leaves nothing behind. "Now" and "today" come from the clock.
class ServiceCardSwipe
{
public:
    ServiceCardSwipe(Db &db, const Clock &clock);

    // The window's business date "yyyy-MM-dd", for the end of a service.
    QString businessDate;

    ServiceSwipeResult swipe(const QString &cardText);

private:
    Db &m_db;
    const Clock &m_clock;
};

// Whether a started line's clock is set to begin after now: an add clock
// starts where the service it extends is planned to end. The start is on
// the line's date, or on the day after when it is more than half a day
// earlier than the time the line was written (an add clock written before
// midnight that follows a service ending after it).
bool beginsLater(const QString &qiZhongFlag, const QString &buyDishDate, const QString &buyDishTime,
                 const QString &svrStartTime, const QDateTime &now);

// The memo of the card window: two blank lines, the heading, then each
// line of the case after a blank line.
QStringList serviceSwipeMemo(const QStringList &caseLines);

} // namespace lumba::terminal
