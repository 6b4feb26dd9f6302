// Returning a technician to the queue after the end, cancel or rebound of
// a service, and the order-line routines that lead there.
#include "core/Clock.h"
#include "core/RecordValues.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/WaiterPlate.h"

namespace lumba::dispatch {

using orders::OrderLine;

namespace {

using values::y;

// Kinds whose service keeps the plate at its place on the way back: the
// requested kinds, recognised for 留牌 by the inside or outside detail.
bool isRequestedService(const PlateReturn &r)
{
    using namespace ShiftKind;
    // 留牌 counts as requested only through OldShift, the inside or outside detail; a 留牌 line with
    // any other OldShift is not requested here.
    return r.NowShift == DianZhong || r.NowShift == DianZhongJz || r.NowShift == CallZhong || r.NowShift == CallZhongJz
           || r.OldShift == InsideLiuPai || r.OldShift == InsideLiuPaiJz || r.OldShift == OutsideLiuPai
           || r.OldShift == OutsideLiuPaiJz;
}

// Requested kinds and their add-clock forms that a cancel or a rebound
// always sends back to the placement position.
bool returnsToPlacement(const PlateReturn &r)
{
    using namespace ShiftKind;
    // The bare 点钟, Call钟 and 留牌 qualify whatever OldShift holds; an add-clock form qualifies only
    // when OldShift names its own plain kind. For example, OldShift 轮钟 with NowShift 点钟加钟 does
    // not, so the cancel or rebound setting decides.
    return r.NowShift == DianZhong || r.NowShift == CallZhong || r.NowShift == LiuPai
           || (r.OldShift == DianZhong && r.NowShift == DianZhongJz) || (r.OldShift == CallZhong && r.NowShift == CallZhongJz)
           || ((r.OldShift == InsideLiuPaiJz || r.OldShift == OutsideLiuPaiJz) && r.NowShift == LiuPaiJz);
}

} // namespace

// Takes the four fields a return needs, in PlateReturn's order: OldShift, NowShift, WaiterCode,
// WaiterGroupID.
PlateReturn RotationQueue::returnOf(const OrderLine &line)
{
    return {line.OldShift, line.NowShift, line.WaiterCode, line.WaiterGroupID};
}

// Every return writes this change: status 0, text 空闲, the ended kind kept as OldSvrShift, and the
// service columns emptied. SvrOrder stays unset, so each caller decides whether the plate moves.
RotationQueue::PlateChange RotationQueue::idleFields(const QString &endedKind)
{
    PlateChange c;
    c.SvrStatus = WaiterSvrStatus::Idle;
    c.SvrShift = ShiftKind::Idle;
    c.OldSvrShift = endedKind;
    c.SvrTime = c.SvrRoomID = c.SvrHandID = c.Memo = QString();
    return c;
}

// Empty when no order line has this key; otherwise the whole row as an OrderLine.
std::optional<OrderLine> RotationQueue::line(const QString &buyItemLsh)
{
    const auto r = row(QStringLiteral("SELECT * FROM CY_BuyDish WHERE BuyItemLsh = ?"), {buyItemLsh});
    if (!r)
        return std::nullopt;
    return orders::orderLineFromRecord(*r);
}

// Rows come back in the order the given SQL yields them.
QList<OrderLine> RotationQueue::lines(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = exec(sql, params);
    QList<OrderLine> found;
    while (q.next())
        found << orders::orderLineFromRecord(q.record());
    return found;
}

// --- the plate moves -------------------------------------------------------

void RotationQueue::ReturnPlateToOriginal(const DispatchSettings &s, const PlateReturn &r)
{
    // Without a plate in this queue nothing changes, not even the other plates.
    const auto current = plate(r.WaiterGroupID, r.WaiterCode);
    if (!current)
        return;
    PlateChange c = idleFields(r.NowShift);
    const OrderMoment order = s.isWaiterEndTimeOrder();
    // The plate moves back only when the queue reordered it at dispatch or at start and the
    // service was not requested; with the end-time order, or for a requested kind, it turns idle
    // where it stands.
    const bool moves = !isRequestedService(r) && (order == OrderMoment::AtDispatch || order == OrderMoment::AtStart);
    // Read from the plate before the write, so this is the position it had when placed.
    const int placed = current->placementOrder();
    if (moves)
        c.SvrOrder = placed;
    c.MvSvrOrder = 0;
    writePlate(r.WaiterGroupID, r.WaiterCode, c);
    // Makes room behind him: every other plate at or behind the placement position moves back one
    // and counts that in MvSvrOrder. For example, placed 3: plates at 3, 4 and 5 become 4, 5 and 6
    // while he takes 3, because his own code is excluded.
    if (moves)
        exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrOrder = SvrOrder + 1, MvSvrOrder = COALESCE(MvSvrOrder, 0) + 1 "
                            "WHERE WaiterGroupID = ? AND WaiterCode <> ? AND SvrOrder >= ?"),
             {r.WaiterGroupID, r.WaiterCode, placed});
}

void RotationQueue::ReturnPlateToHead(const PlateReturn &r)
{
    // The other plates are renumbered even when he has no plate here.
    idleAt(r, renumber(r.WaiterGroupID, r.WaiterCode, {.placeAtHead = true}));
}

// With dispatch-time or start-time order the plate already moved to the tail then, so only its
// status returns to idle.
void RotationQueue::ReturnPlateToTail(const DispatchSettings &s, const PlateReturn &r)
{
    // Placed at the tail when dispatched or started: he stays there.
    if (s.isWaiterEndTimeOrder() != OrderMoment::AtEnd) {
        idleInPlace(r);
        return;
    }
    // With the end-time order the plate leaves its place only now, at the position renumber
    // returns.
    idleAt(r, renumber(r.WaiterGroupID, r.WaiterCode, {}));
}

// Writes nothing when he has no plate in that queue, even though the caller may already have
// renumbered the others.
void RotationQueue::idleAt(const PlateReturn &r, int svrOrder)
{
    if (!plate(r.WaiterGroupID, r.WaiterCode))
        return;
    PlateChange c = idleFields(r.NowShift);
    c.SvrOrder = svrOrder;
    c.MvSvrOrder = 0;
    writePlate(r.WaiterGroupID, r.WaiterCode, c);
}

// Keeps SvrOrder as it is and zeroes MvSvrOrder; there is no check that the plate exists.
void RotationQueue::idleInPlace(const PlateReturn &r)
{
    PlateChange c = idleFields(r.NowShift);
    c.MvSvrOrder = 0;
    writePlate(r.WaiterGroupID, r.WaiterCode, c);
}

void RotationQueue::ApplyReturnToOtherQueues(const DispatchSettings &s, ReturnReason reason, PlateReturnRule rule,
                                             const PlateReturn &r)
{
    Q_UNUSED(reason)
    switch (s.OtherWaiterGroupOrder()) {
    case OtherQueueRule::Original:
        if (s.isWaiterEndTimeOrder() == OrderMoment::AtEnd) {
            // With the end-time order one statement frees all his other plates where they stand
            // and records that place in OldSvrOrder; unlike idleFields, OldSvrShift is left
            // unchanged.
            exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 0, MvSvrOrder = 0, OldSvrOrder = SvrOrder, "
                                "SvrShift = ?, SvrTime = '', SvrRoomID = '', SvrHandID = '', Memo = '' "
                                "WHERE WaiterCode = ? AND WaiterGroupID <> ?"),
                 {ShiftKind::Idle, r.WaiterCode, r.WaiterGroupID});
            return;
        }
        // With other orders each other queue gets the same original-position return as here, so a
        // requested service's plate still stays in place there.
        for (const QString &queue : otherQueues(r.WaiterCode, r.WaiterGroupID)) {
            PlateReturn there = r;
            there.WaiterGroupID = queue;
            ReturnPlateToOriginal(s, there);
        }
        return;
    case OtherQueueRule::SameAsHere:
        for (const QString &queue : otherQueues(r.WaiterCode, r.WaiterGroupID)) {
            PlateReturn there = r;
            there.WaiterGroupID = queue;
            // movePlate rather than applyRule, so a return in another queue does not start another
            // round over the other queues.
            movePlate(s, rule, there);
        }
        return;
    case OtherQueueRule::None:
        return;
    }
}

// --- the rule choosers -----------------------------------------------------

void RotationQueue::movePlate(const DispatchSettings &s, PlateReturnRule rule, const PlateReturn &r)
{
    switch (rule) {
    case PlateReturnRule::TouPai:
        ReturnPlateToHead(r);
        break;
    case PlateReturnRule::YuanPai:
        ReturnPlateToOriginal(s, r);
        break;
    case PlateReturnRule::WeiPai:
        ReturnPlateToTail(s, r);
        break;
    case PlateReturnRule::None:
        // No rule to place him by: he is free again where he stands, rather
        // than shown serving with nothing to serve.
        idleInPlace(r);
        break;
    }
}

void RotationQueue::applyRule(const DispatchSettings &s, ReturnReason reason, PlateReturnRule rule, const PlateReturn &r)
{
    // This queue is handled first, then his other queues.
    movePlate(s, rule, r);
    ApplyReturnToOtherQueues(s, reason, rule, r);
}

void RotationQueue::returnByShiftRule(const DispatchSettings &s, const PlateReturn &r)
{
    using namespace ShiftKind;
    // The kind picks the setting: 点钟加钟 uses DianZhongShift; 留牌 with OldShift 场外留牌 uses
    // CwLiuPaiShift. 留牌 with any other OldShift, and 轮钟, 跳牌 or 加钟, all go to the tail.
    PlateReturnRule rule = PlateReturnRule::WeiPai;
    if (r.NowShift == DianZhong || r.NowShift == DianZhongJz)
        rule = s.DianZhongShift();
    else if (r.NowShift == CallZhong || r.NowShift == CallZhongJz)
        rule = s.CallZhongShift();
    else if ((r.OldShift == InsideLiuPai && r.NowShift == LiuPai) || (r.OldShift == InsideLiuPaiJz && r.NowShift == LiuPaiJz))
        rule = s.LiuPaiShift();
    else if ((r.OldShift == OutsideLiuPai && r.NowShift == LiuPai) || (r.OldShift == OutsideLiuPaiJz && r.NowShift == LiuPaiJz))
        rule = s.CwLiuPaiShift();
    applyRule(s, ReturnReason::EndTime, rule, r);
}

void RotationQueue::returnOnCancel(const DispatchSettings &s, bool started, const PlateReturn &r)
{
    PlateReturnRule rule = PlateReturnRule::YuanPai;
    if (!returnsToPlacement(r)) {
        // For other kinds the cancel setting decides: isItemCancelShift for a started service,
        // isItemCancelNoShift for an unstarted one; true sends the plate to the tail, false to its
        // placement position.
        const bool toTail = started ? s.isItemCancelShift() : s.isItemCancelNoShift();
        rule = toTail ? PlateReturnRule::WeiPai : PlateReturnRule::YuanPai;
    }
    applyRule(s, started ? ReturnReason::ShiftItemCancel : ReturnReason::NoShiftItemCancel, rule, r);
}

void RotationQueue::ReturnWaiterByShiftRule(const QString &businessDate, const PlateReturn &service)
{
    Q_UNUSED(businessDate)
    transaction([&](const DispatchSettings &s) {
        // Each entry point runs in one transaction and locks by his code and this queue before
        // reading or writing plates.
        lockQueuesOf({service.WaiterCode}, {service.WaiterGroupID});
        returnByShiftRule(s, service);
    });
}

void RotationQueue::ApplyBounceBackRule(const QString &businessDate, bool started, const PlateReturn &service)
{
    Q_UNUSED(businessDate)
    transaction([&](const DispatchSettings &s) {
        lockQueuesOf({service.WaiterCode}, {service.WaiterGroupID});
        // 跳牌 returns to its place on a rebound, unlike on a cancel.
        PlateReturnRule rule = PlateReturnRule::YuanPai;
        if (!returnsToPlacement(service) && service.NowShift != ShiftKind::TiaoPai) {
            // For a rebound the settings mean the reverse of a cancel: true keeps the placement
            // position, false sends the plate to the tail; isToFirstOrLast applies when started,
            // isNoShiftComeback when not.
            const bool original = started ? s.isToFirstOrLast() : s.isNoShiftComeback();
            rule = original ? PlateReturnRule::YuanPai : PlateReturnRule::WeiPai;
        }
        applyRule(s, ReturnReason::FanTan, rule, service);
    });
}

void RotationQueue::ReturnWaiterOnStartedCancel(const QString &businessDate, const PlateReturn &service)
{
    Q_UNUSED(businessDate)
    transaction([&](const DispatchSettings &s) {
        lockQueuesOf({service.WaiterCode}, {service.WaiterGroupID});
        returnOnCancel(s, true, service);
    });
}

void RotationQueue::ReturnWaiterOnUnstartedCancel(const QString &businessDate, const PlateReturn &service)
{
    Q_UNUSED(businessDate)
    transaction([&](const DispatchSettings &s) {
        lockQueuesOf({service.WaiterCode}, {service.WaiterGroupID});
        returnOnCancel(s, false, service);
    });
}

// --- the order-line routines -----------------------------------------------

void RotationQueue::releaseAfterItem(const DispatchSettings &s, ReleaseMode mode, const OrderLine &l)
{
    // Only a line that needs a technician, follows the shift rule and has a technician moves a
    // plate; any other line leaves the queue as it is.
    if (l.isNeedWaiter != y || l.isShiftRule != y || l.WaiterCode.isEmpty())
        return;
    if (mode == ReleaseMode::ItemEndTime) {
        returnByShiftRule(s, returnOf(l));
        return;
    }
    // A plain kind, or the bare 加钟, is cancelled on its own terms; WaiterQiZhongFlag "y" counts as
    // started.
    if (!ShiftKind::isAddClockForm(l.NowShift)) {
        returnOnCancel(s, l.WaiterQiZhongFlag == y, returnOf(l));
        return;
    }
    // A cancelled extension: back to the line it extended.
    const QList<OrderLine> parents =
        lines(QStringLiteral("SELECT * FROM CY_BuyDish WHERE BuyItemLsh = ? AND isCancel = 'n' "
                             "AND isReBuyItem IN ('0', '2', '3', '4') AND isNeedWaiter = 'y' AND WaiterCode = ? AND isShiftRule = 'y'"),
              {l.ParentBuyItemSN, l.WaiterCode});
    // With no matching running parent, the extension is returned as a started cancel of its own
    // kind.
    if (parents.isEmpty() || parents.first().WaiterCode != l.WaiterCode) {
        returnOnCancel(s, true, returnOf(l));
        return;
    }
    const OrderLine &parent = parents.first();
    // Status "2" is what EndServiceItem writes for an ended line; any other parent status still
    // counts as running.
    if (parent.Status != QLatin1String("2")) {
        // He goes on serving the parent: the plate shows it again.
        const PlateService service{parent.OldShift,  parent.NowShift,     parent.WaiterCode, parent.WaiterGroupID,
                                   parent.serviceTime(), QString(), parent.RoomDetailSN, parent.DishName};
        // His other queues are updated only when placeOnService reports that this queue took the
        // change.
        if (placeOnService(s, Placement::DataChanged, service))
            ApplyServiceToOtherQueues(s, Placement::DataChanged, service);
        return;
    }
    // The parent has already ended, so he returns by the parent's kind rather than the
    // extension's.
    returnByShiftRule(s, returnOf(parent));
}

void RotationQueue::endService(const DispatchSettings &s, const OrderLine &l)
{
    // isInphase "y" marks a line that has extensions; a running extension of his keeps him on
    // service.
    if (l.isInphase == y) {
        // Extended: he is released only when no extension of his still runs.
        const bool extended = row(QStringLiteral("SELECT BuyItemLsh FROM CY_BuyDish WHERE ParentBuyItemSN = ? AND WaiterCode = ? "
                                                 "AND isNeedWaiter = 'y' AND isCancel = 'n' AND Status = '1'"),
                                  {l.BuyItemLsh, l.WaiterCode})
                                  .has_value();
        if (!extended)
            releaseAfterItem(s, ReleaseMode::ItemEndTime, l);
        return;
    }
    // Only an explicit "n" stops here; other values go on, and releaseAfterItem then ignores
    // anything but "y".
    if (l.isShiftRule == QLatin1String("n"))
        return;
    if (!ShiftKind::isAddClock(l.NowShift)) {
        releaseAfterItem(s, ReleaseMode::ItemEndTime, l);
        return;
    }
    const QList<OrderLine> parents =
        lines(QStringLiteral("SELECT * FROM CY_BuyDish WHERE BuyItemLsh = ? AND isNeedWaiter = 'y' AND isCancel = 'n' AND Status = '1'"),
              {l.ParentBuyItemSN});
    // An extension without a running parent is released like an ordinary end.
    if (parents.isEmpty()) {
        releaseAfterItem(s, ReleaseMode::ItemEndTime, l);
        return;
    }
    const OrderLine &parent = parents.first();
    if (parent.ParentBuyItemSN != l.BuyItemLsh)
        return; // a later extension of the parent still runs
    // The latest extension ends: its parent ends with it.
    const QString now = m_clock.now().time().toString(QStringLiteral("HH:mm"));
    // The parent ends with memo 落钟; its end time, as HH:mm, is written only for a timed line, and
    // the Status '1' guard leaves an already ended parent untouched.
    exec(QStringLiteral("UPDATE CY_BuyDish SET Status = '2', Memo = ?, SvrEndTime = CASE WHEN isTime = 'y' THEN ? ELSE SvrEndTime END "
                        "WHERE BuyItemLsh = ? AND Status = '1'"),
         {QStringLiteral("落钟"), now, parent.BuyItemLsh});
    // He is released by the extension's own kind.
    releaseAfterItem(s, ReleaseMode::ItemEndTime, l);
}

// True only when this call ended the line; false when there is no such line or it was no longer
// running.
bool RotationQueue::EndServiceItem(const QString &businessDate, const QString &buyItemLsh, const ServiceStop &stop)
{
    Q_UNUSED(businessDate)
    return transaction([&](const DispatchSettings &s) {
        const auto l = line(buyItemLsh);
        if (!l)
            return false;
        lockQueuesOf({l->WaiterCode}, {l->WaiterGroupID});
        // Only a line still running is ended, so a service is ended, and its
        // technician released, once, whichever workstation comes first.
        if (execAffected(QStringLiteral("UPDATE CY_BuyDish SET Status = '2', Memo = ?, WaiterBanCiID = ?, SvrEndTime = ? "
                                        "WHERE BuyItemLsh = ? AND Status = '1'"),
                         {stop.Memo, stop.WaiterBanCiID, stop.SvrEndTime, buyItemLsh})
            == 0)
            return false;
        // Gets the line as read before the update, while it was still running.
        endService(s, *l);
        return true;
    });
}

// A missing line does nothing.
void RotationQueue::ReleaseWaiterAfterItem(const QString &businessDate, ReleaseMode mode, const QString &buyItemLsh)
{
    Q_UNUSED(businessDate)
    transaction([&](const DispatchSettings &s) {
        const auto l = line(buyItemLsh);
        if (!l)
            return;
        lockQueuesOf({l->WaiterCode}, {l->WaiterGroupID});
        releaseAfterItem(s, mode, *l);
    });
}

void RotationQueue::lockQueuesOf(const QList<OrderLine> &lines)
{
    // Gathers each distinct non-empty code and queue in first-seen order so that all of them are
    // locked by one call.
    QStringList codes, queues;
    for (const OrderLine &l : lines) {
        if (!l.WaiterCode.isEmpty() && !codes.contains(l.WaiterCode))
            codes << l.WaiterCode;
        if (!l.WaiterGroupID.isEmpty() && !queues.contains(l.WaiterGroupID))
            queues << l.WaiterGroupID;
    }
    lockQueuesOf(codes, queues);
}

void RotationQueue::CancelHandItems(const QString &businessDate, HandCancelMode mode, const QString &ktsn, const QString &yksn)
{
    Q_UNUSED(businessDate)
    transaction([&](const DispatchSettings &s) {
        // Running lines and lines of status 3 on this KTSN, narrowed to one YKSN when one is
        // given; all their technicians and queues are locked before the first update.
        QString sql = QStringLiteral("SELECT * FROM CY_BuyDish WHERE KTSN = ? AND isCancel = 'n' AND isShiftRule = 'y' "
                                     "AND isNeedWaiter = 'y' AND isReBuyItem IN ('0', '2', '3', '4') AND Status IN ('1', '3')");
        QVariantList params{ktsn};
        if (!yksn.isEmpty()) {
            sql += QStringLiteral(" AND YKSN = ?");
            params << yksn;
        }
        const QList<OrderLine> found = lines(sql + QStringLiteral(" ORDER BY ShowOrder"), params);
        lockQueuesOf(found);
        for (const OrderLine &l : found) {
            if (execAffected(QStringLiteral("UPDATE CY_BuyDish SET Status = '2' WHERE BuyItemLsh = ? AND Status IN ('1', '3')"),
                             {l.BuyItemLsh})
                == 0)
                continue; // ended meanwhile by another workstation
            // A line with no technician is still closed but moves no plate.
            if (l.WaiterCode.isEmpty())
                continue;
            // CancelHand returns the plate as a cancel, started by WaiterQiZhongFlag; any other
            // mode ends it by the shift rule.
            if (mode == HandCancelMode::CancelHand)
                returnOnCancel(s, l.WaiterQiZhongFlag == y, returnOf(l));
            else
                returnByShiftRule(s, returnOf(l));
        }
    });
}

} // namespace lumba::dispatch
