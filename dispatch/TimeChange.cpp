/*
 * Checks whether a service line's start or end time may be changed, and writes the change. The two
 * gate functions answer from the line alone with a refusal text or whether a supervisor must
 * authorise. TimeChange::apply edits a copy of the line and writes the changed columns in one
 * transaction. For a timed technician line it locks the plate before the line and updates the
 * plate after, and it replaces the caller's line only once committed.
 */
#include "dispatch/TimeChange.h"
#include "core/RecordValues.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/ServiceClock.h"
#include "dispatch/TechnicianChoice.h"
#include "orders/OrderLineDefaults.h"

#include <QTime>

namespace lumba::dispatch {

using orders::OrderLine;

namespace {

using values::y;
using values::n;

bool isTimedItem(const OrderLine &l)
{
    // A timed item is told by DishTypeFlag alone, whatever isTime says.
    return l.DishTypeFlag == orders::LineKind::Timed;
}

// Timed items and timed lines without technician.
bool pricedByTime(const OrderLine &l)
{
    return isTimedItem(l) || (l.isTime == y && l.isNeedWaiter == n);
}

} // namespace

TimeChangeGate startTimeChangeGate(const OrderLine &l, bool operatorMayChange)
{
    // Settled comes before every other check, so a settled line is refused as settled even when it
    // is not timed.
    if (l.isCheckOut == y)
        return {clocktext::Settled};
    if (l.isTime == n)
        return {clocktext::NotTimed};
    // Lines priced by time get no refusal but need authorisation unless the operator may change
    // times.
    if (pricedByTime(l))
        return {QString(), !operatorMayChange};
    if (l.isNeedWaiter == y) {
        if (l.WaiterCode.isEmpty())
            return {clocktext::NoTechnician};
        if (l.Status == orders::LineStatus::Ended)
            return {clocktext::Stopped};
    }
    return {};
}

TimeChangeGate endTimeChangeGate(const OrderLine &l, bool operatorMayChange)
{
    if (l.isCheckOut == y)
        return {clocktext::Settled};
    // The same test as pricedByTime, written out.
    if (!isTimedItem(l) && !(l.isTime == y && l.isNeedWaiter == n))
        return {timetext::NotPricedByTime};
    return {QString(), !operatorMayChange};
}

TimeChange::TimeChange(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

QString TimeChange::apply(OrderLine &line, const TimeChangeInput &input)
{
    // The check runs on the untrimmed text; the trimmed copy is what gets stored.
    if (!isClockText(input.typed))
        return clocktext::BadStart;
    const QString typed = input.typed.trimmed();
    const QString date = input.date.toString(QStringLiteral("yyyy-MM-dd"));
    // Edits a copy so that a refusal or rollback leaves the caller's line as it was.
    OrderLine l = line;
    if (!isTimedItem(l)) {
        if (input.kind == TimeKind::Start) {
            l.SvrStartTime = typed;
            l.SvrEndTime = orders::lineEndTime(QTime::fromString(typed, QStringLiteral("HH:mm")), input.minutes, l.Number);
            l.BuyDishDate = m_clock.today().toString(QStringLiteral("yyyy-MM-dd"));
        } else {
            l.SvrEndTime = typed;
        }
        l.WaiterQiZhongFlag = y;
    } else if (input.kind == TimeKind::Start) {
        l.Status = orders::LineStatus::TimedStarted;
        l.BuyDishDate = date;
        l.SvrStartTime = typed;
    } else {
        l.Memo = QStringLiteral("落钟");
        l.Status = orders::LineStatus::TimedStopped;
        l.ParentBuyItemSN = date;
        l.SvrEndTime = typed;
    }

    // Only lines that are both timed and need a technician touch the rotation queue.
    const bool technicianClock = l.isTime == y && l.isNeedWaiter == y;
    Db::Transaction tx(m_db);
    RotationQueue queue(m_db, m_clock);
    // Plates before lines.
    if (technicianClock)
        queue.lockForDispatch({l.WaiterCode}, {l.WaiterGroupID});
    // Only the columns this change sets, and only while the line has the
    // status the window showed: a clock another workstation started,
    // stopped or extended meanwhile keeps what it wrote.
    if (orders::updateChangedColumns(m_db, line, l,
                                     {QStringLiteral("Status"), QStringLiteral("isCheckOut"), QStringLiteral("isCancel")})
        == 0) {
        // Nothing was written, so the transaction is dropped. The line is read again to tell
        // whether it was settled, cancelled, stopped or just changed elsewhere.
        tx.rollback();
        const auto now = orders::readOrderLine(m_db, l.BuyItemLsh);
        if (!now || now->isCheckOut == y || now->isCancel == y)
            return clocktext::Settled;
        if (now->Status == orders::LineStatus::Ended)
            return clocktext::Stopped;
        return kLineChangedMeanwhile;
    }
    if (technicianClock)
        queue.SetWaiterOnService(ServiceMoment::DataChanged, {l.OldShift, l.NowShift, l.WaiterCode, l.WaiterGroupID,
                                                             l.serviceTime(), QString(), l.RoomDetailSN, l.DishName});
    tx.commit();
    // The caller sees the new values only after the commit.
    line = l;
    return {};
}

} // namespace lumba::dispatch
