#pragma once

#include "orders/OrderLine.h"
#include "orders/OrderLineDefaults.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

// The clock of a service line: start and stop of timed items (TIM) and of
// technician lines, and the add clock that continues a technician's service
// for the same guest. The order window, the clock room and the kiosk write
// the same columns with these routines; each screen keeps its own checks
// and texts, the order window's are here.
//
// Two kinds of line have a clock:
//  - a timed item (DishTypeFlag TIM): Status '77' once started, '88' once
//    stopped, the stop date in ParentBuyItemSN (checkout prices it from
//    BuyDishDate + SvrStartTime to that date + SvrEndTime);
//  - any other timed line (isTime not 'n'): it runs TimeMuch x Number
//    minutes, WaiterQiZhongFlag 'y' once started with the planned end in
//    SvrEndTime, Status '2' once stopped with the actual end.
namespace lumba::dispatch {

namespace clocktext {
inline const QString NotTimed = QStringLiteral("所选项目不需计时消费!");
inline const QString Settled = QStringLiteral("所选项目已结帐!");
inline const QString Started = QStringLiteral("已起钟,不能操作!");
inline const QString Stopped = QStringLiteral("已落钟,不能操作!");
inline const QString NoTechnician = QStringLiteral("所选项目未指定技师,不能操作!");
inline const QString NotStarted = QStringLiteral("所选项目没起钟,不能操作!");
inline const QString StopNoTechnician = QStringLiteral("所选项目未指定技师!");
// Add clock.
inline const QString AddNoWaiterNeeded = QStringLiteral("所选项目不需要技师,不能加钟!");
inline const QString AddNoTechnician = QStringLiteral("所选项未指定技师,不能操作!");
inline const QString AddOnAddClock = QStringLiteral("所选项目已是技师加钟上钟,请选原始项目加钟");
inline const QString AddNotStarted = QStringLiteral("所选项目未起钟,请先起钟!");
inline const QString AddItemGone = QStringLiteral("后台已删除了该项目,不能加钟!");
inline const QString AddParentGone = QStringLiteral("所选项目已取消,不能加钟!");
// The extended line was ended, settled or changed by another workstation
// while the add-time dialog was open.
inline const QString AddParentChanged = QStringLiteral("所选项目已被其他工作站修改,请重新加钟!");
// A start typed by hand that is not "HH:mm".
inline const QString BadStart = QStringLiteral("开始时间设置格式不正确!");
} // namespace clocktext

// Right of the add clock.
inline constexpr int kAddClockRight = 701;

// What a clock command did: the refusal to show (the line is unchanged),
// or the line as written.
struct ClockOutcome
{
    QString refusal;
    bool done = false;
    orders::OrderLine line;
};

// The order window's checks, in their order; empty when the command may go on.
QString clockStartRefusal(const orders::OrderLine &line);
QString clockStopRefusal(const orders::OrderLine &line);
// The checks of the add clock on the selected line (the right is the caller's).
QString addClockRefusal(const orders::OrderLine &line);

// A time typed by hand: trimmed, exactly "HH:mm" on the 24-hour clock.
bool isClockText(const QString &typed);

// Whether a start may start again a line whose clock already runs (the
// order window sets a new start that way; the clock room starts a clock
// once, so a second workstation's start finds nothing to do).
enum class Restart { Allowed, Refused };

// The kiosk, the clock room and the order window start and stop lines here.
class ServiceClock
{
public:
    ServiceClock(Db &db, const Clock &clock);

    // The order window's start: its checks, then writeStart.
    ClockOutcome start(const orders::OrderLine &line);
    // Starts the clock now. A TIM line gets Status '77'; any other line its
    // planned end (now + TimeMuch x Number minutes, see orders::lineEndTime).
    // Both get WaiterQiZhongFlag 'y', BuyDishDate today and SvrStartTime now.
    // A rotation technician line (isNeedWaiter and isShiftRule 'y') puts
    // the service on the technician's plate (SetWaiterOnService, clock
    // started). Nothing is written when the line was meanwhile settled,
    // stopped or (TIM) started elsewhere: the outcome then carries the
    // order window's refusal for the line as it now stands; with
    // Restart::Refused also when its clock was started meanwhile.
    ClockOutcome writeStart(const orders::OrderLine &line, Restart restart = Restart::Allowed);

    // The order window's stop: its checks, then writeStop.
    ClockOutcome stop(const QString &businessDate, const orders::OrderLine &line);
    // Stops the clock now: Memo "落钟", WaiterBanCiID today, SvrEndTime now;
    // a TIM line Status '88' and ParentBuyItemSN today, any other Status '2'.
    // A rotation technician line is ended through the queue engine, which
    // releases its technician by the end rules once, whichever workstation
    // comes first. A line already stopped or settled is left alone.
    ClockOutcome writeStop(const QString &businessDate, const orders::OrderLine &line);

private:
    ClockOutcome notWritten(const orders::OrderLine &line, QString (*refusal)(const orders::OrderLine &));

    Db &m_db;
    const Clock &m_clock;
};

// ---- add clock ----

// The add-clock line prepared for the add-time dialog, or why there is none.
struct AddClockDraft
{
    enum class Refusal {
        None,
        ItemGone,   // the item is no longer in the catalogue (or stopped, when asked)
        ParentGone, // the selected line was cancelled meanwhile
    };
    Refusal refusal = Refusal::None;
    orders::OrderLine parent; // as the database holds it now
    orders::OrderLine line;   // the new line, not yet written
    bool ok() const { return refusal == Refusal::None; }
};

// What the add clock needs beyond the selected line.
struct AddClockRequest
{
    orders::OrderPlace at;  // the hand the new line goes to, the operator, now
    orders::OrderLine selected; // the selected line, as the screen shows it
    QString handOpenTime;   // "HH:mm" the hand was opened: the reference time of promotions
    bool activeItemOnly = false; // a stopped item refuses too
};

// After the dialog wrote the new line: which plate states the technician's
// plate is set serving again from when the extended service had ended, and
// which hand the plate then shows.
struct AddClockRevival
{
    QList<int> fromStates;
    QString plateHand;
};

class AddClock
{
public:
    AddClock(Db &db, const Clock &clock);

    // Reads the item and the selected line again and builds the new line:
    // the item's add-clock price (JzPrice), or the add-clock price of a
    // promotion that applies at the reference time (now when SN_config
    // TeJiaFlag is 'y', else the hand's opening time); the kinds from the
    // parent's; the commission of one unit (CalcWaiterCommission for an
    // item paid by kind "XM", else the item's Percentage).
    AddClockDraft draft(const AddClockRequest &request);

    // Writes the new line the add-time dialog confirmed, in one transaction
    // with the rest: when the extended line had ended, the technician's
    // plate in its queue is set serving again with the new service, provided
    // it stands in one of the states given; a rotation line's plate shows
    // the new service (SetWaiterOnService, data changed); the new line is
    // appended; the extended line is marked (isInphase 'y', isZFInform "JZ")
    // and points to the new line, while it is neither cancelled nor settled
    // and still has the status it was drafted with. Answers the refusal
    // (nothing written) or an empty text; database errors pass on.
    QString finish(const orders::OrderLine &parent, const orders::OrderLine &added, const AddClockRevival &revival);

    // The service time a plate shows for the new line: start "-" end when
    // the extended line is timed, else empty.
    static QString serviceTimeOf(const orders::OrderLine &parent, const orders::OrderLine &added);

private:
    Db &m_db;
    const Clock &m_clock;
};

// ---- the add-time dialog ----

// Start of an add-clock line: the end of the technician's latest timed
// rotation line at this place on this bill (written lines only), else now.
QString addClockStartTime(Db &db, const orders::OrderLine &line, const QTime &now);
// True when the technician has a booking (booked or locked) whose lock
// moment has come.
bool technicianBookingDue(Db &db, const QString &waiterCode, const QDateTime &now);
// The dialog's confirm: a timed line's start must be "HH:mm" (the refusal
// text is returned); its end is start + TimeMuch x Number minutes; Status
// '1'. Empty when the line is ready; AddClock::finish writes it.
QString confirmAddClockLine(orders::OrderLine &line);

} // namespace lumba::dispatch
