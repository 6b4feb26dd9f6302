/*
 * Starts and stops the clock of an order line, creates add-clock lines, and supplies the helpers
 * of the add-time dialog. The refusal functions check a line before anything is written.
 * ServiceClock checks the caller's copy, then writes with an UPDATE whose WHERE repeats the checks
 * against the stored row; when no row matches, it rolls back and rereads the line to report the
 * refusal that now applies. AddClock::draft builds the new line from freshly read parent and item
 * rows, and AddClock::finish inserts it and links the parent. The rotation queue is updated inside
 * the same transaction as the line writes.
 */
#include "dispatch/ServiceClock.h"
#include "core/RecordValues.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/Reservations.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/WaiterCommission.h"

#include <QTime>

namespace lumba::dispatch {

using orders::OrderLine;

namespace {

using values::y;
using values::n;
// Written as the memo of every stopped line.
const QString kStopMemo = QStringLiteral("落钟");

bool isTimedItem(const OrderLine &l)
{
    return l.DishTypeFlag == orders::LineKind::Timed;
}

bool isRotationService(const OrderLine &l)
{
    return l.isNeedWaiter == y && l.isShiftRule == y;
}

QString hhmm(const QDateTime &t)
{
    return t.time().toString(QStringLiteral("HH:mm"));
}

QString isoDate(const QDateTime &t)
{
    return t.date().toString(QStringLiteral("yyyy-MM-dd"));
}

PlateService plateServiceOf(const OrderLine &l, const QString &serviceTime)
{
    return {l.OldShift, l.NowShift, l.WaiterCode, l.WaiterGroupID, serviceTime, QString(), l.RoomDetailSN, l.DishName};
}

} // namespace

// ---- checks ----

namespace {

// What refuses every clock command first: a line without a clock, a
// settled line.
QString clockedLineRefusal(const OrderLine &l)
{
    // An untimed line is refused before a settled one, so an untimed settled line reports
    // NotTimed.
    if (l.isTime == n)
        return clocktext::NotTimed;
    if (l.isCheckOut == y)
        return clocktext::Settled;
    return {};
}

} // namespace

QString clockStartRefusal(const OrderLine &l)
{
    using namespace clocktext;
    if (QString refusal = clockedLineRefusal(l); !refusal.isEmpty())
        return refusal;
    // Timed items are judged only by their own started and stopped statuses. Other lines need a
    // technician requirement, an assigned technician, and a status that is not Ended.
    if (isTimedItem(l)) {
        if (l.Status == orders::LineStatus::TimedStarted)
            return Started;
        if (l.Status == orders::LineStatus::TimedStopped)
            return Stopped;
        return {};
    }
    if (l.isNeedWaiter != y)
        return NotTimed;
    if (l.WaiterCode.isEmpty())
        return NoTechnician;
    if (l.Status == orders::LineStatus::Ended)
        return Stopped;
    return {};
}

QString clockStopRefusal(const OrderLine &l)
{
    using namespace clocktext;
    if (QString refusal = clockedLineRefusal(l); !refusal.isEmpty())
        return refusal;
    // A timed item is refused only once it is stopped. A technician line must have started and
    // have a technician before the Ended check applies.
    if (isTimedItem(l)) {
        if (l.Status == orders::LineStatus::TimedStopped)
            return Stopped;
    } else {
        if (l.isNeedWaiter == y) {
            if (l.WaiterQiZhongFlag == n)
                return NotStarted;
            if (l.WaiterCode.isEmpty())
                return NoTechnician;
        }
        // A second stop would overwrite the actual end of the service.
        if (l.Status == orders::LineStatus::Ended)
            return Stopped;
    }
    // For lines that are not timed items, the earlier checks have already returned, so this
    // refusal only reaches timed items that need a technician but have none.
    if (l.isNeedWaiter == y && l.WaiterCode.isEmpty())
        return StopNoTechnician;
    return {};
}

QString addClockRefusal(const OrderLine &l)
{
    using namespace clocktext;
    // Order matters: settled first, then the technician requirement, the technician, an existing
    // add-clock, and finally whether the service has started.
    if (l.isCheckOut == y)
        return Settled;
    if (l.isNeedWaiter == n)
        return AddNoWaiterNeeded;
    if (l.WaiterCode.isEmpty())
        return AddNoTechnician;
    if (ShiftKind::isAddClockForm(l.NowShift))
        return AddOnAddClock;
    if (l.WaiterQiZhongFlag == n)
        return AddNotStarted;
    return {};
}

bool isClockText(const QString &typed)
{
    const QString t = typed.trimmed();
    // The length check refuses forms like "9:30"; only two-digit "HH:mm" passes.
    return t.size() == 5 && QTime::fromString(t, QStringLiteral("HH:mm")).isValid();
}

// ---- start and stop ----

ServiceClock::ServiceClock(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

ClockOutcome ServiceClock::notWritten(const OrderLine &line, QString (*refusal)(const OrderLine &))
{
    // After a write found no row, the line is reread. If it still exists, the outcome carries its
    // current state and the refusal it now earns; if it is gone, the caller's copy comes back with
    // no refusal text.
    ClockOutcome out;
    const auto now = orders::readOrderLine(m_db, line.BuyItemLsh);
    out.line = now.value_or(line);
    if (now)
        out.refusal = refusal(*now);
    return out;
}

ClockOutcome ServiceClock::start(const OrderLine &line)
{
    if (QString refusal = clockStartRefusal(line); !refusal.isEmpty())
        return {refusal, false, line};
    return writeStart(line);
}

ClockOutcome ServiceClock::writeStart(const OrderLine &line, Restart restart)
{
    // The same moment gives the line's date and start time, so both always agree.
    const QDateTime now = m_clock.now();
    OrderLine l = line;
    l.WaiterQiZhongFlag = y;
    l.BuyDishDate = isoDate(now);
    l.SvrStartTime = hhmm(now);
    Db::Transaction tx(m_db);
    int written = 0;
    if (isTimedItem(l)) {
        l.Status = orders::LineStatus::TimedStarted;
        // The WHERE repeats the settled and status checks against the stored row, so a concurrent
        // settle or status change leaves zero rows written.
        written = m_db.execAffected(
            QStringLiteral("UPDATE CY_BuyDish SET Status = ?, WaiterQiZhongFlag = ?, BuyDishDate = ?, SvrStartTime = ? "
                           "WHERE BuyItemLsh = ? AND COALESCE(isCheckOut, 'n') <> 'y' AND COALESCE(Status, '') NOT IN ('77', '88')"),
            {l.Status, l.WaiterQiZhongFlag, l.BuyDishDate, l.SvrStartTime, l.BuyItemLsh});
    } else {
        // The end is start plus length times quantity, computed from this moment. With
        // Restart::Refused, a line that already started is not overwritten.
        l.SvrEndTime = orders::lineEndTime(now.time(), l.TimeMuch, l.Number);
        QString sql = QStringLiteral("UPDATE CY_BuyDish SET SvrEndTime = ?, WaiterQiZhongFlag = ?, BuyDishDate = ?, SvrStartTime = ? "
                                     "WHERE BuyItemLsh = ? AND COALESCE(isCheckOut, 'n') <> 'y' AND COALESCE(Status, '') <> '2'");
        if (restart == Restart::Refused)
            sql += QStringLiteral(" AND COALESCE(WaiterQiZhongFlag, 'n') <> 'y'");
        written = m_db.execAffected(sql, {l.SvrEndTime, l.WaiterQiZhongFlag, l.BuyDishDate, l.SvrStartTime, l.BuyItemLsh});
    }
    if (written == 0) {
        tx.rollback();
        return notWritten(line, clockStartRefusal);
    }
    // Only rotation-rule technician services move the plate, and this happens before the commit so
    // that a failure undoes both.
    if (isRotationService(l))
        RotationQueue(m_db, m_clock).SetWaiterOnService(ServiceMoment::ClockStarted, plateServiceOf(l, l.serviceTime()));
    tx.commit();
    return {QString(), true, l};
}

ClockOutcome ServiceClock::stop(const QString &businessDate, const OrderLine &line)
{
    if (QString refusal = clockStopRefusal(line); !refusal.isEmpty())
        return {refusal, false, line};
    return writeStop(businessDate, line);
}

ClockOutcome ServiceClock::writeStop(const QString &businessDate, const OrderLine &line)
{
    const QDateTime now = m_clock.now();
    OrderLine l = line;
    l.Memo = kStopMemo;
    // WaiterBanCiID receives the stop date.
    l.WaiterBanCiID = isoDate(now);
    l.SvrEndTime = hhmm(now);
    RotationQueue queue(m_db, m_clock);
    Db::Transaction tx(m_db);
    bool written = false;
    if (isTimedItem(l)) {
        l.Status = orders::LineStatus::TimedStopped;
        l.ParentBuyItemSN = isoDate(now); // the stop date, so that a price runs past midnight
        written = m_db.execAffected(
                      QStringLiteral("UPDATE CY_BuyDish SET Status = ?, ParentBuyItemSN = ?, Memo = ?, WaiterBanCiID = ?, "
                                     "SvrEndTime = ? WHERE BuyItemLsh = ? AND COALESCE(isCheckOut, 'n') <> 'y' AND COALESCE(Status, '') <> '88'"),
                      {l.Status, l.ParentBuyItemSN, l.Memo, l.WaiterBanCiID, l.SvrEndTime, l.BuyItemLsh})
                  > 0;
        // The technician is released from the queue only after the timed item's row was actually
        // written and only when it has a technician.
        if (written && isRotationService(l) && !l.WaiterCode.isEmpty())
            queue.ReleaseWaiterAfterItem(businessDate, ReleaseMode::ItemEndTime, l.BuyItemLsh);
    } else if (isRotationService(l)) {
        // Status is set here only for the returned line; the row itself is written by
        // EndServiceItem.
        l.Status = orders::LineStatus::Ended;
        // The engine ends the line only while it runs and releases the
        // technician with it.
        written = queue.EndServiceItem(businessDate, l.BuyItemLsh, {l.SvrEndTime, l.WaiterBanCiID, l.Memo});
    } else {
        l.Status = orders::LineStatus::Ended;
        written = m_db.execAffected(QStringLiteral("UPDATE CY_BuyDish SET Status = ?, Memo = ?, WaiterBanCiID = ?, SvrEndTime = ? "
                                                   "WHERE BuyItemLsh = ? AND COALESCE(isCheckOut, 'n') <> 'y' AND COALESCE(Status, '') <> '2'"),
                                    {l.Status, l.Memo, l.WaiterBanCiID, l.SvrEndTime, l.BuyItemLsh})
                  > 0;
    }
    if (!written) {
        tx.rollback();
        return notWritten(line, clockStopRefusal);
    }
    tx.commit();
    return {QString(), true, l};
}

// ---- add clock ----

AddClock::AddClock(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

AddClockDraft AddClock::draft(const AddClockRequest &request)
{
    AddClockDraft d;
    const auto item = orders::loadServiceItem(m_db, request.selected.DishSN, request.activeItemOnly);
    if (!item) {
        d.refusal = AddClockDraft::Refusal::ItemGone;
        return d;
    }
    // The selected line as the database holds it now: the kiosk and the
    // clock room may have changed it.
    const auto parent = orders::readOrderLine(m_db, request.selected.BuyItemLsh);
    // A parent that was deleted or cancelled since selection is refused before any line is built.
    if (!parent || parent->isCancel == y) {
        d.refusal = AddClockDraft::Refusal::ParentGone;
        return d;
    }
    d.parent = *parent;

    const DispatchSettings settings = DispatchSettings::read(m_db);
    OrderLine l = orders::addClockLine(request.at, d.parent, *item, settings.text("isJzCanAgio") == y);

    const QString now = hhmm(request.at.now);
    const QString opened = request.handOpenTime.trimmed().left(5);
    // For example, a typed open time of " 18:45:10" gives "18:45". The current time is used
    // instead when TeJiaFlag is "y" or nothing was typed.
    const QString reference = settings.text("TeJiaFlag") == y || opened.isEmpty() ? now : opened;
    // A special price always applies its add-clock price and turns discount off.
    if (const auto special = orders::findSpecialPrice(m_db, item->DishSN, orders::LineKind::Service, reference,
                                                      request.at.now.date())) {
        l.Price = special->JzPrice;
        l.isTePrice = y;
        l.isAgio = n;
        l.AgioRate = 1;
    }
    // Only "XM" items compute a commission here, from the new line's item, technician and kinds.
    if (item->isPercent == QLatin1String("XM"))
        l.WaiterPayMoney = CalcWaiterCommission(m_db, {CommissionItemKind::Single, l.DishSN, {}}, l.WaiterCode, l.OldShift,
                                                l.NowShift);
    d.line = l;
    return d;
}

QString AddClock::serviceTimeOf(const OrderLine &parent, const OrderLine &added)
{
    // An untimed parent gives an empty service time for the plate.
    return parent.isTime == y ? added.serviceTime() : QString();
}

QString AddClock::finish(const OrderLine &parent, const OrderLine &added, const AddClockRevival &revival)
{
    const QString serviceTime = serviceTimeOf(parent, added);
    Db::Transaction tx(m_db);
    RotationQueue queue(m_db, m_clock);
    // Plates before lines.
    queue.lockForDispatch({parent.WaiterCode}, {parent.WaiterGroupID});
    // Revival runs only for an ended parent when states are given. The placeholders match the
    // states one for one; for example, two states give "IN (?, ?)" after the seven fixed
    // parameters.
    if (parent.Status == orders::LineStatus::Ended && !revival.fromStates.isEmpty()) {
        // The service had ended: a technician who is free (or only reserved)
        // serves again; one who meanwhile took another service is left alone.
        QString states;
        QVariantList params{WaiterSvrStatus::ServingInTurn, added.NowShift, serviceTime, revival.plateHand, added.DishName,
                            parent.WaiterGroupID, parent.WaiterCode};
        for (int s : revival.fromStates) {
            states += states.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            params << s;
        }
        m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = ?, SvrShift = ?, SvrTime = ?, SvrRoomID = '', "
                                 "SvrHandID = ?, Memo = ? WHERE WaiterGroupID = ? AND WaiterCode = ? AND SvrStatus IN (")
                      + states + QStringLiteral(")"),
                  params);
    }
    // Only parents under the rotation rule move the plate.
    if (parent.isShiftRule == y)
        queue.SetWaiterOnService(ServiceMoment::DataChanged, plateServiceOf(added, serviceTime));
    // The new line is inserted before the parent is linked. The link is conditional on the parent
    // still having the status it was read with and being neither cancelled nor settled; zero rows
    // rolls back the insert and the plate changes.
    orders::insertOrderLine(m_db, added);
    if (m_db.execAffected(QStringLiteral("UPDATE CY_BuyDish SET isInphase = 'y', isZFInform = 'JZ', ParentBuyItemSN = ? "
                                         "WHERE BuyItemLsh = ? AND COALESCE(isCancel, 'n') <> 'y' "
                                         "AND COALESCE(isCheckOut, 'n') <> 'y' AND COALESCE(Status, '') = ?"),
                          {added.BuyItemLsh, parent.BuyItemLsh, parent.Status})
        == 0) {
        tx.rollback();
        const auto now = orders::readOrderLine(m_db, parent.BuyItemLsh);
        // A reread decides the message: a missing or cancelled parent gets AddParentGone, and any
        // other change gets AddParentChanged.
        return !now || now->isCancel == y ? clocktext::AddParentGone : clocktext::AddParentChanged;
    }
    tx.commit();
    return {};
}

// ---- the add-time dialog ----

QString addClockStartTime(Db &db, const OrderLine &line, const QTime &now)
{
    // The suggested start is the end time of the technician's latest other timed rotation line in
    // the same order and room, by ShowOrder; without one it is the current time.
    const auto latest =
        db.row(QStringLiteral("SELECT SvrEndTime FROM CY_BuyDish WHERE KTSN = ? AND WaiterCode = ? AND RoomDetailSN = ? "
                              "AND isNeedWaiter = 'y' AND isShiftRule = 'y' AND isTime = 'y' AND isCancel = 'n' "
                              "AND BuyItemLsh <> ? ORDER BY ShowOrder DESC LIMIT 1"),
               {line.KTSN, line.WaiterCode, line.RoomDetailSN, line.BuyItemLsh});
    if (latest)
        return latest->value(0).toString();
    return now.toString(QStringLiteral("HH:mm"));
}

bool technicianBookingDue(Db &db, const QString &waiterCode, const QDateTime &now)
{
    QVariantList params = dueParams(now);
    // The technician code is appended after dueParams, matching its placeholder after dueCondition
    // in the query text.
    params << waiterCode;
    return db.row(QStringLiteral("SELECT OpLsh FROM Cs_ClientOrderLog WHERE Status IN ('0', '3') AND ") + dueCondition()
                      + QStringLiteral(" AND OrderTypeID = 'JS' AND WaiterAreaCode = ? LIMIT 1"),
                  params)
        .has_value();
}

QString confirmAddClockLine(OrderLine &line)
{
    // Only timed lines need a valid start. The start is trimmed and the end recomputed from it; a
    // refusal leaves the line unchanged.
    if (line.isTime == y) {
        if (!isClockText(line.SvrStartTime))
            return clocktext::BadStart;
        line.SvrStartTime = line.SvrStartTime.trimmed();
        line.SvrEndTime =
            orders::lineEndTime(QTime::fromString(line.SvrStartTime, QStringLiteral("HH:mm")), line.TimeMuch, line.Number);
    }
    // A confirmed line is Running whether or not it is timed.
    line.Status = orders::LineStatus::Running;
    return {};
}

} // namespace lumba::dispatch
