#pragma once

#include "orders/OrderLine.h"

#include <QDate>
#include <QString>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

// Correction of a service line's clock after the fact: the start of a
// timed service, the start or end (with its date) of a timed item. The
// order window decides who may change which line; the clock room changes
// the start of its technician lines.
namespace lumba::dispatch {

// Which time is changed ("StartTime" or "EndTime").
enum class TimeKind { Start, End };

namespace timetext {
inline const QString NotPricedByTime = QStringLiteral("所选项目不是计时计价项目,不能操作!");
} // namespace timetext

// The supervisor authorisation code of a time change.
inline const QString kChangeTimeAudit = QStringLiteral("ChangeTime");

// Whether the order window may open the change on a line.
struct TimeChangeGate
{
    QString refusal;                // shown as information; empty when allowed
    bool needsAuthorisation = false; // a supervisor must authorise (ChangeTime)
};

// operatorMayChange: the logged-in operator's isChangeTime is 'y'. Timed
// items and timed lines without technician need that or a supervisor;
// technician lines get a new start without authorisation.
TimeChangeGate startTimeChangeGate(const orders::OrderLine &line, bool operatorMayChange);
// Only timed items and timed lines without technician have an end to set.
TimeChangeGate endTimeChangeGate(const orders::OrderLine &line, bool operatorMayChange);

// What the time dialog was given.
struct TimeChangeInput
{
    TimeKind kind = TimeKind::Start;
    QString typed;   // "HH:mm"
    int minutes = 0; // the length field: minutes of one unit, for the end only
    QDate date;      // a timed item's start or stop date
};

class TimeChange
{
public:
    TimeChange(Db &db, const Clock &clock);

    // Applies the change to the line and writes it:
    //  - a line other than TIM, new start: the end follows (start + minutes
    //    x Number, see orders::lineEndTime), the clock counts as started
    //    (WaiterQiZhongFlag 'y') from today; TimeMuch stays;
    //  - a line other than TIM, new end: the end is the typed time, the
    //    start and status stay, the clock counts as started;
    //  - a timed item, new start: Status '77', BuyDishDate the date given;
    //  - a timed item, new end: Status '88', Memo "落钟", the stop date
    //    (ParentBuyItemSN) the date given.
    // A timed technician line's plate then shows the corrected service.
    // Returns the refusal (nothing written): a time that is not "HH:mm", or
    // a line settled meanwhile.
    QString apply(orders::OrderLine &line, const TimeChangeInput &input);

private:
    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::dispatch
