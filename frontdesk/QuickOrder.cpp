// The save of the quick order: its checks in order, then one transaction
// that opens the hand when needed, writes a technician line per job number
// with the item's bound items and moves the plates.
#include "frontdesk/QuickOrder.h"
#include "core/RecordValues.h"
#include "core/CodeText.h"

#include "core/BillNo.h"
#include "core/BusinessDate.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/Reservations.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/WaiterCommission.h"
#include "frontdesk/HandLock.h"
#include "frontdesk/HandOpening.h"
#include "frontdesk/ItemBinds.h"
#include "orders/BindItem.h"
#include "orders/OrderLineDefaults.h"

#include <QHash>

namespace lumba::frontdesk {

using dispatch::WaiterPlate;
using orders::OrderLine;

namespace {

using values::y;
using values::n;

using values::hhmm;

// A count box: a whole number above 0, else 0.
int countOf(const QString &text)
{
    // Parses the trimmed text: " 3 " gives 3, while "0", "-1" or "abc" all give 0.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v > 0 ? v : 0;
}

} // namespace

// What one attempt has found and decided before it writes.
struct QuickOrder::Attempt
{
    // The form as submitted; the transaction rereads from it the queue and the shift kind.
    QuickOrderForm form;
    QString place;
    int persons = 0;
    bool openHand = false;
    bool useReservation = false;
    bool cardRequired = false;
    QString card;
    OpeningPlace placeRow;
    // Filled by the checks from the place's hand, or after opening from the new hand.
    PlaceHand served; // when no hand is opened
    orders::ServiceItem item;
    QStringList codes;
    // The plate of each job number as read during the checks; its SvrStatus is compared with a
    // fresh read inside the transaction.
    QHash<QString, WaiterPlate> techRows;
    QDateTime now;
    // The time of day used to look up special prices.
    QString priceTime;
    QString hotelId;
    QString operatorName;
    QString warehouseId;
};

QuickOrder::QuickOrder(const OperatorDesk &desk, Prompter &prompter, const TMz_Dm &settings)
    : m_desk(desk)
    , m_prompter(prompter)
    , m_settings(settings)
{
}

// Fills BuziDate and BanCiName and returns false when GetBusinessDate does not.
bool QuickOrder::start(const BusinessDaySettings &day)
{
    if (!GetBusinessDate(m_desk.db, m_desk.clock, m_prompter, day, BuziDate, BanCiName))
        return false;
    try {
        // A DbError from ending expired services does not stop the window from starting.
        dispatch::RotationQueue(m_desk.db, m_desk.clock).AutoEndExpiredServices();
    } catch (const DbError &) {
        // Expired services are ended again at the next opportunity.
    }
    return true;
}

// Shows the message, then returns a result with saved left false; focus and showCardBox tell the
// caller which box to return to.
QuickSaveResult QuickOrder::refuse(QuickFocus focus, const QString &text, bool warning, bool showCard)
{
    if (warning)
        m_prompter.warning(text);
    else
        m_prompter.information(text);
    QuickSaveResult r;
    r.focus = focus;
    r.showCardBox = showCard;
    return r;
}

// Runs the checks in a fixed order and returns at the first failure; nothing is written before
// writeDispatch.
QuickSaveResult QuickOrder::SaveDispatch(const QuickOrderForm &form)
{
    Db &db = m_desk.db;
    Prompter &prompter = m_prompter;
    const RowDataset &config = m_settings.qrySys_config;

    Attempt a;
    a.form = form;
    a.now = m_desk.clock.now();
    a.hotelId = m_settings.qrySys_system.text(QStringLiteral("HotelID"));
    a.operatorName = m_desk.session.employeName();
    a.warehouseId = m_settings.qrySys_LocalConfig.text(QStringLiteral("WarehouseID"));

    const QString itemCode = form.itemCode.trimmed();
    if (itemCode.isEmpty())
        return refuse(QuickFocus::Item, QStringLiteral("请输入项目编码!"), true);
    if (form.waiterCodes.trimmed().isEmpty())
        return refuse(QuickFocus::Technicians, QStringLiteral("请输入技师工号!"), true);
    a.place = form.placeCode.trimmed();
    if (a.place.isEmpty())
        return refuse(QuickFocus::Place, QStringLiteral("请输入房床号!"), true);
    const int women = countOf(form.womenText);
    const int men = countOf(form.menText);
    // For example women "2" and men "x" give 2 persons; only both empty or invalid refuse.
    a.persons = women + men;
    if (a.persons == 0)
        return refuse(QuickFocus::Women, QStringLiteral("请输入技师人数!"), true);

    // The hands open on the place, as they stand now (ticks included).
    const QList<PlaceHand> hands = placeHands(db, a.place);
    const bool openHandXd = isYes(config.text(QStringLiteral("isOpenHandXd")));
    bool shareRoom = false;
    // No hand on the place: without isOpenHandXd the operator must open the room first; otherwise
    // a new hand is opened, and due CD reservations on the place let the operator open it from the
    // reservation.
    if (hands.isEmpty()) {
        if (!openHandXd)
            return refuse(QuickFocus::Place, QStringLiteral("该房未开,请先开房!"), true);
        QVariantList params{a.place};
        params += dispatch::dueParams(a.now);
        const int due = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Cs_ClientOrderLog WHERE Status IN ('0', '3') "
                                                 "AND OrderTypeID = 'CD' AND WaiterAreaCode = ? AND ")
                                      + dispatch::dueCondition(),
                                  params, 0)
                              .toInt();
        if (due > 0)
            a.useReservation = prompter.question(
                QStringLiteral("该房被预订,预订马上开房吗(是---预订生效  否---正常开房,预订延后)?"), Prompter::Icon::Warning);
    } else if (!prompter.question(QStringLiteral("该房已开,是否同一批客人?"), Prompter::Icon::Warning)) {
        if (!openHandXd)
            return refuse(QuickFocus::Place, QStringLiteral("该房已开,请先搭房!"), true);
        shareRoom = true;
    }

    // useReservation only becomes true when the place had no hand, so the first term already
    // covers it.
    a.openHand = (hands.isEmpty() && openHandXd) || shareRoom || a.useReservation;
    if (a.openHand) {
        a.cardRequired = billCardNumberRequired(config.text(QStringLiteral("isInputCardHao")));
        if (a.cardRequired) {
            a.card = form.cardText.trimmed();
            if (a.card.isEmpty())
                return refuse(QuickFocus::Card, QStringLiteral("请输入卡单号!"), false, true);
            // Compares against every uncancelled hand, checked out or not.
            if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE DishCardSn = ? AND isCancel = 'n'"),
                          {a.card}, 0)
                    .toInt()
                > 0)
                return refuse(QuickFocus::Card, QStringLiteral("该卡已开,请重新输入卡单号!"), false, true);
        }
        const auto placeRow = db.row(QStringLiteral("SELECT ") + openingPlaceColumns()
                                         + QStringLiteral(" FROM SN_RoomDetail WHERE RoomDetailSN = ? AND isStop = 'n'"),
                                     {a.place});
        if (!placeRow)
            return refuse(QuickFocus::Place, QStringLiteral("该房床号不存在!"), true, a.cardRequired);
        a.placeRow = openingPlaceFromRecord(*placeRow);
    } else if (hands.size() > 1) {
        const int bills = tickedBills(hands);
        if (bills == 0)
            return refuse(QuickFocus::Place, QStringLiteral("没有对应的消费实体(客人)!"), true);
        if (bills > 1)
            return refuse(QuickFocus::Place, QStringLiteral("多个消费实体,派出的技师无法对应客人!"), true);
        for (const PlaceHand &h : hands)
            if (h.ticked()) {
                a.served = h;
                break;
            }
    } else {
        a.served = hands.first();
    }

    const auto item = orders::loadServiceItem(db, itemCode, true);
    if (!item)
        return refuse(QuickFocus::Item, QStringLiteral("普通营业项目中不存在该项目!"), false, a.cardRequired);
    if (!isYes(item->isNeedWaiter))
        return refuse(QuickFocus::Item, QStringLiteral("该项目不需要技师,不能派工!"), false, a.cardRequired);
    a.item = *item;

    // The number of job numbers must equal the person count, e.g. 1 woman and 1 man need two
    // codes.
    a.codes = jobNumbers(form.waiterCodes);
    if (a.codes.size() != a.persons)
        return refuse(QuickFocus::Technicians, QStringLiteral("派出技师人数与技师工号的个数不相等!"), false, a.cardRequired);

    // Only an isShiftRule of "n" (any case) turns the rule off; an empty value counts as on.
    const bool shiftRule = a.item.isShiftRule.trimmed().compare(n, Qt::CaseInsensitive) != 0;
    const bool otherQueue = !a.item.WaiterGroupID.isEmpty() && a.item.WaiterGroupID != form.waiterGroupId;
    for (const QString &code : std::as_const(a.codes)) {
        std::optional<WaiterPlate> row;
        // The item belongs to another queue than the form's, so the plate is read from
        // SN_WaiterGroupOrder of the form's queue, with a status filter when the shift rule
        // applies.
        if (otherQueue) {
            const auto r = db.row(QStringLiteral("SELECT * FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = ?")
                                      + (shiftRule ? QStringLiteral(" AND SvrStatus IN (0, 4, 118)") : QString()),
                                  {form.waiterGroupId, code});
            if (r)
                row = WaiterPlate::fromRecord(*r);
        } else {
            // Otherwise the code must be among the technicians the form lists, matched without
            // regard to case.
            for (const WaiterPlate &p : form.technicianList)
                if (p.WaiterCode.compare(code, Qt::CaseInsensitive) == 0) {
                    row = p;
                    break;
                }
            if (!row)
                return refuse(QuickFocus::Technicians, QStringLiteral("当前空闲技师和白板技师表格中不存在该技师!"), false,
                              a.cardRequired);
        }
        // Only reachable in the other-queue branch, where a missing row means no plate matched.
        if (!row)
            return refuse(QuickFocus::Technicians, code + QStringLiteral("技师不存在!"), false, a.cardRequired);
        const int status = row->SvrStatus;
        if (status == dispatch::WaiterSvrStatus::Idle && form.shiftKind == dispatch::ShiftKind::LiuPai)
            return refuse(QuickFocus::Item, code + QStringLiteral("技师处于轮钟状态,不能留牌上钟!"), false, a.cardRequired);
        if ((status == dispatch::WaiterSvrStatus::Reserved && form.shiftKind != dispatch::ShiftKind::LiuPai)
            || (status == dispatch::WaiterSvrStatus::CallReserved && form.shiftKind != dispatch::ShiftKind::CallZhong)) {
            // Declining returns without a message and focuses the technician box.
            if (!prompter.question(code + QStringLiteral("技师被预约,是否延后!"), Prompter::Icon::Warning)) {
                QuickSaveResult r;
                r.focus = QuickFocus::Technicians;
                r.showCardBox = a.cardRequired;
                return r;
            }
        }
        if (shiftRule && !dispatch::WaiterSvrStatus::isDispatchable(status))
            return refuse(QuickFocus::Technicians, code + QStringLiteral("技师未处于空闲状态!"), false, a.cardRequired);
        a.techRows.insert(code, *row);
    }

    return writeDispatch(a);
}

// An unchanged status needs no new check, since the checks in SaveDispatch already passed it. A
// changed one is checked again in this order: plate gone (-1), not dispatchable under the shift
// rule, idle for a kept plate, newly reserved.
QString QuickOrder::claimRefusal(const Attempt &a, const QString &code, int seen, int now) const
{
    if (now == seen)
        return {};
    const bool shiftRule = a.item.isShiftRule.trimmed().compare(n, Qt::CaseInsensitive) != 0;
    if (now < 0)
        return code + QStringLiteral("技师不存在!");
    if (shiftRule && !dispatch::WaiterSvrStatus::isDispatchable(now))
        return code + QStringLiteral("技师未处于空闲状态!");
    if (now == dispatch::WaiterSvrStatus::Idle && a.form.shiftKind == dispatch::ShiftKind::LiuPai)
        return code + QStringLiteral("技师处于轮钟状态,不能留牌上钟!");
    // Booked meanwhile: the operator was not asked about it.
    if ((now == dispatch::WaiterSvrStatus::Reserved && a.form.shiftKind != dispatch::ShiftKind::LiuPai)
        || (now == dispatch::WaiterSvrStatus::CallReserved && a.form.shiftKind != dispatch::ShiftKind::CallZhong))
        return code + QStringLiteral("技师被预约,不能上钟!");
    return {};
}

// The refusal text is kept in refusal and shown only after writeInTransaction has returned.
QuickSaveResult QuickOrder::writeDispatch(Attempt &a)
{
    // A refusal found inside the transaction is shown after it was rolled
    // back: no message box waits while rows are held.
    Refusal refusal;
    QuickSaveResult r = writeInTransaction(a, refusal);
    if (refusal.pending)
        return refuse(refusal.focus, refusal.text, refusal.warning, refusal.showCard);
    return r;
}

// Works on a copy of m_lines; m_lines is replaced only after commit, so a refusal leaves the
// window's lines as they were.
QuickSaveResult QuickOrder::writeInTransaction(Attempt &a, Refusal &refusal)
{
    Db &db = m_desk.db;
    const RowDataset &config = m_settings.qrySys_config;
    QList<OrderLine> lines = m_lines;
    QList<OrderLine> dispatched;
    {
        Db::Transaction tx(db);
        dispatch::RotationQueue engine(db, m_desk.clock);
        // The technicians are claimed first: their plates locked (plates come
        // before hands and lines) and read again, for another workstation
        // may have sent one of them since the checks.
        QStringList queues{a.form.waiterGroupId, a.item.WaiterGroupID};
        for (const WaiterPlate &p : std::as_const(a.techRows))
            queues << p.WaiterGroupID;
        engine.lockForDispatch(a.codes, queues);
        QHash<QString, int> claimed;
        for (const QString &code : std::as_const(a.codes)) {
            const WaiterPlate &seen = a.techRows[code];
            // The plate is reread from its own queue; a missing plate becomes status -1.
            const auto now = dispatch::readPlate(db, seen.WaiterGroupID, code);
            const int status = now ? now->SvrStatus : -1;
            if (const QString why = claimRefusal(a, code, seen.SvrStatus, status); !why.isEmpty())
                return refusal.set(QuickFocus::Technicians, why, false, a.cardRequired);
            // The status seen here is passed as expectedStatus when the plate is queued, so a
            // change after this read also fails.
            claimed.insert(code, status);
        }
        if (a.openHand) {
            Hand h;
            // KTSN and YKSN share one new "KP" number of the business date.
            h.KTSN = h.YKSN = GetBillNoOfDate(db, QStringLiteral("KP"), BuziDate);
            h.Status = HandStatus::Open;
            h.RoomDetailSN = a.placeRow.RoomDetailSN;
            h.RoomDetailName = a.placeRow.RoomDetailName;
            h.DiningRoomSN = a.placeRow.DiningRoomSN;
            h.isBindItem = a.placeRow.isBindItem.isEmpty() ? n : a.placeRow.isBindItem;
            h.BindItemID = a.placeRow.BindItemID;
            h.BindItemName = a.placeRow.BindItemName;
            h.BindItemTypeFlag = a.placeRow.BindItemTypeFlag;
            h.RiceMarketName = BanCiName;
            h.OrderDay = h.RealDate = calendarDay(a.now);
            h.OrderTime = h.OpenTime = timeOfDay(a.now);
            h.OpenDate = h.CheckoutDate = BuziDate;
            h.PersonNum = a.persons;
            h.Operator = h.OpenRoomer = a.operatorName;
            h.Memo = QStringLiteral("派工开房");
            h.DishCardSn = a.cardRequired ? a.card : QString();
            h.isShengxiao = n;
            h.isMulKTSN = y;
            h.CardGroupID = QStringLiteral("IdCard");
            h.HotelID = a.hotelId;
            h.MokuanID = QStringLiteral("SN");
            h.CurPosName = m_desk.curPosName;

            OpeningSave save;
            save.mode = a.useReservation ? OpeningMode::FromReservation : OpeningMode::Normal;
            save.cardNumberRequired = a.cardRequired;
            orders::BindItemContext bind;
            bind.HotelID = a.hotelId;
            bind.OperatorName = a.operatorName;
            bind.now = a.now;
            save.addBindItem = [bind](Db &d, const QString &yksn) { orders::AddBindItem(d, yksn, bind); };
            // A card number taken by another hand between the earlier check and this transaction
            // refuses the save with the card box shown.
            if (saveOpening(db, h, save, a.now) == OpeningCheck::CardNumberInUse) {
                return refusal.set(QuickFocus::Card, openingCheckMessage(OpeningCheck::CardNumberInUse), false, true);
            }
            if (afterHandWritten)
                afterHandWritten();
            // The served hand is pointed at the new one so that technicianLine places the lines on
            // it.
            a.served.KTSN = h.KTSN;
            a.served.YKSN = h.YKSN;
            a.served.DishCardSn = h.DishCardSn;
            a.served.RoomDetailName = h.RoomDetailName;
            a.served.DiningRoomSN = h.DiningRoomSN;
        }

        // The hand must still be open. Another window holding the bill open
        // does not stop the desk: every command re-checks what it changes.
        const auto hand = db.row(QStringLiteral("SELECT OpenTime FROM CY_OpenDisk WHERE YKSN = ? AND KTSN = ? "
                                                "AND Status IN ('3', '8') AND isCheckout = 'n' AND isCancel = 'n'"),
                                 {a.served.YKSN, a.served.KTSN});
        if (!hand) {
            return refusal.set(QuickFocus::Place, QStringLiteral("未处于开房或印单状态!"), false, a.cardRequired);
        }
        // With TeJiaFlag special prices are found at the current time, otherwise at the hand's
        // OpenTime: a hand opened at 13:05 and served at 14:20 is priced as of 13:05.
        a.priceTime = isYes(config.text(QStringLiteral("TeJiaFlag"))) ? hhmm(a.now.time()) : hand->value(0).toString();

        // One line per job number; each goes into lines and into dispatched, and shift-ruled lines
        // also queue the technician's plate.
        for (const QString &code : std::as_const(a.codes)) {
            OrderLine tl = technicianLine(a, code);
            orders::insertOrderLine(db, tl);
            lines << tl;
            dispatched << tl;
            if (isYes(tl.isShiftRule)) {
                dispatch::PlateService s;
                s.OldShift = tl.OldShift;
                s.NowShift = tl.NowShift;
                s.WaiterCode = code;
                s.WaiterGroupID = tl.WaiterGroupID;
                s.SvrTime = technicianClock(isYes(a.item.isTime), a.item.TimeMuch,
                                            isYes(config.text(QStringLiteral("isAutoWriteShiftTime"))), a.now.time())
                                .serviceText;
                s.RoomDetailSN = a.place;
                s.ItemName = tl.DishName;
                s.expectedStatus = claimed.value(code);
                // Failing to queue the plate refuses the whole save, so no line of this attempt is
                // kept.
                if (!engine.QueueWaiterOnAssign(BuziDate, s))
                    return refusal.set(QuickFocus::Technicians, code + QStringLiteral("技师未处于空闲状态!"), false,
                                  a.cardRequired);
            }
            // Bound items follow each technician line, so two technicians apply the bindings
            // twice.
            applyBoundItems(a, tl, lines);
        }
        tx.commit();
    }
    m_lines = lines;
    QuickSaveResult r;
    r.saved = true;
    r.dispatched = dispatched;
    return r;
}

OrderLine QuickOrder::technicianLine(Attempt &a, const QString &code)
{
    Db &db = m_desk.db;
    const RowDataset &config = m_settings.qrySys_config;
    const WaiterPlate &row = a.techRows[code];

    orders::OrderPlace at;
    at.KTSN = a.served.KTSN;
    at.YKSN = a.served.YKSN;
    at.DiningRoomSN = a.served.DiningRoomSN;
    at.RoomDetailSN = a.place;
    at.RoomDetailName = a.served.RoomDetailName;
    at.DishCardSn = a.served.DishCardSn;
    at.handStatus = QStringLiteral("0");
    at.CurPosName = m_desk.curPosName;
    at.HotelID = a.hotelId;
    at.WarehouseID = a.warehouseId;
    at.BusinessDate = BuziDate;
    at.ShiftName = BanCiName;
    at.OperatorName = a.operatorName;
    at.now = a.now;

    // One unit, not given, on the served hand but on the typed place.
    OrderLine l = orders::serviceLine(at, a.item, 1, false);
    l.RoomID = a.place;
    // Status "1" only when the item both needs a technician and follows the shift rule; any other
    // combination gives "0".
    l.Status = isYes(a.item.isShiftRule) && isYes(a.item.isNeedWaiter) ? QStringLiteral("1") : QStringLiteral("0");
    l.isEpiboly = l.isShowOnCMP = l.isNeedRoom = n;
    l.KeyAuditOperator.clear();
    // The catalogue price is kept as OldPrice before a special price can change the line.
    l.OldPrice = a.item.Price;
    if (const auto special = orders::findSpecialPrice(db, a.item.DishSN, orders::LineKind::Service, a.priceTime,
                                                      a.now.date()))
        orders::applySpecialPrice(l, *special);

    const TechnicianClock clock = technicianClock(isYes(a.item.isTime), a.item.TimeMuch,
                                                  isYes(config.text(QStringLiteral("isAutoWriteShiftTime"))), a.now.time());
    l.WaiterPzTime = clock.WaiterPzTime;
    l.SvrStartTime = clock.SvrStartTime;
    l.SvrEndTime = clock.SvrEndTime;
    l.WaiterQiZhongFlag = clock.WaiterQiZhongFlag;

    l.NowShift = a.form.shiftKind;
    l.OldShift = keptPlateOldShift(a.form.shiftKind, row.SvrShift);
    l.WaiterCode = code;
    l.WaiterName = row.waiterName;
    l.WaiterGroupID = row.WaiterGroupID;
    l.AdminCode = a.form.auditorCode;
    l.AdminName = a.form.auditorName;
    // Items with isPercent "XM" compute the commission from the item, technician and shifts;
    // others take the item's Percentage.
    if (a.item.isPercent == QLatin1String("XM")) {
        dispatch::CommissionItem ci;
        ci.itemId = a.item.DishSN;
        l.WaiterPayMoney = dispatch::CalcWaiterCommission(db, ci, code, l.OldShift, l.NowShift);
    } else {
        l.WaiterPayMoney = a.item.Percentage;
    }
    l.ShiftClockNumber = a.item.ShiftNumber;
    l.RealTimeMuch = l.DelayTimeMuch = 0;
    return l;
}

namespace {

// Placement of a bound line: the hand, place and session of the line it
// goes with.
orders::OrderPlace placeOf(const OrderLine &at, const QDateTime &now, const QString &warehouseId)
{
    // Business date and shift come from the anchor line's CheckoutDate and RiceMarketName, so
    // bound lines share the technician line's session.
    orders::OrderPlace p;
    p.KTSN = at.KTSN;
    p.YKSN = at.YKSN;
    p.DiningRoomSN = at.DiningRoomSN;
    p.RoomDetailSN = at.RoomDetailSN;
    p.RoomDetailName = at.RoomDetailName;
    p.DishCardSn = at.DishCardSn;
    p.handStatus = QStringLiteral("0");
    p.CurPosName = at.CurPosName;
    p.HotelID = at.HotelID;
    p.WarehouseID = warehouseId;
    p.BusinessDate = at.CheckoutDate;
    p.ShiftName = at.RiceMarketName;
    p.OperatorName = at.Operator;
    p.now = now;
    return p;
}

} // namespace

// Returns false when the item is not found; applyBoundItems ignores this, so a missing bound item
// is skipped.
bool QuickOrder::appendServiceItem(Attempt &a, QList<OrderLine> &lines, const OrderLine &at, double quantity, bool give,
                                   const QString &code)
{
    Db &db = m_desk.db;
    const auto item = orders::loadServiceItem(db, code, false);
    if (!item)
        return false;
    OrderLine l = orders::serviceLine(placeOf(at, a.now, a.warehouseId), *item, quantity, give);
    l.RoomID.clear();
    l.KeyAuditOperator.clear();
    l.OldPrice = Money();
    l.Status = isYes(item->isNeedWaiter) ? QStringLiteral("1") : QStringLiteral("0");
    // The catalogue keeps no outsourcing flag for an item.
    l.isEpiboly = n;
    l.isNeedRoom = item->IsNeedRoom.isEmpty() ? n : item->IsNeedRoom;
    // Timed items get "00:00" in the clock fields; untimed ones keep them empty.
    const QString clock = isYes(item->isTime) ? QStringLiteral("00:00") : QString();
    l.WaiterPzTime = l.SvrStartTime = l.SvrEndTime = clock;
    l.WaiterQiZhongFlag = n;
    // A bound item that needs a technician gets no technician here, only the LunZhong shift kind.
    l.NowShift = isYes(item->isNeedWaiter) ? dispatch::ShiftKind::LunZhong : QString();
    l.OldShift.clear();
    l.WaiterCode.clear();
    l.WaiterName.clear();
    l.WaiterGroupID = item->WaiterGroupID;
    l.WaiterPayMoney = item->Percentage;
    if (const auto special = orders::findSpecialPrice(db, code, orders::LineKind::Service, a.priceTime, a.now.date()))
        orders::applySpecialPrice(l, *special);
    orders::insertOrderLine(db, l);
    lines << l;
    return true;
}

bool QuickOrder::appendWaterItem(Attempt &a, QList<OrderLine> &lines, const OrderLine &at, double quantity, bool give,
                                 const QString &code)
{
    Db &db = m_desk.db;
    // The good is read for the local warehouse; false when it is not found.
    const auto good = orders::loadBarGood(db, code, a.warehouseId);
    if (!good)
        return false;
    OrderLine l = orders::goodsLine(placeOf(at, a.now, a.warehouseId), *good, quantity, give);
    l.RoomID.clear();
    l.OldPrice = Money();
    l.isEpiboly = l.isNeedRoom = l.isNeedWaiter = l.isShiftRule = l.isTime = n;
    l.TimeMuch = 0;
    l.WaiterQiZhongFlag = n;
    l.ShiftClockNumber = 0;
    if (const auto special = orders::findSpecialPrice(db, code, orders::LineKind::Goods, a.priceTime, a.now.date()))
        orders::applySpecialPrice(l, *special);
    orders::insertOrderLine(db, l);
    lines << l;
    return true;
}

// Give and Sale add a new line of the bound item; Cancel turns lines of the bound item that this
// window already ordered into given ones, up to the bound quantity.
void QuickOrder::applyBoundItems(Attempt &a, const OrderLine &tl, QList<OrderLine> &lines)
{
    if (!isYes(a.item.isBindItem))
        return;
    Db &db = m_desk.db;
    const QString bound = QStringLiteral("绑送");
    for (const ItemBindRow &b : loadBindRows(db, tl.DishSN, orders::LineKind::Service)) {
        // A non-numeric BindNumber reads as 0: Give and Sale then add a zero line, and Cancel
        // gives nothing.
        const double number = b.BindNumber.toDouble();
        const bool service = b.BindItemTypeFlag == orders::LineKind::Service;
        const bool goods = b.BindItemTypeFlag == orders::LineKind::Goods;
        if (b.BindOpFlag == QLatin1String("Give") || b.BindOpFlag == QLatin1String("Sale")) {
            const bool give = b.BindOpFlag == QLatin1String("Give");
            if (service)
                appendServiceItem(a, lines, tl, number, give, b.BindItemID);
            else if (goods)
                appendWaterItem(a, lines, tl, number, give, b.BindItemID);
        } else if (b.BindOpFlag == QLatin1String("Cancel") && (service || goods)) {
            // Lines this window ordered of the bound item are given, as far
            // as the bound quantity reaches.
            double rest = number;
            for (int i = 0; i < lines.size() && rest > 0; ++i) {
                if (lines[i].DishTypeFlag != b.BindItemTypeFlag
                    || lines[i].DishSN.compare(b.BindItemID, Qt::CaseInsensitive) != 0)
                    continue;
                // The line as it stands now: another workstation may have
                // changed, given or cancelled it since this window wrote it.
                const auto stored = orders::readOrderLine(db, lines[i].BuyItemLsh);
                if (!stored)
                    continue;
                OrderLine l = *stored;
                // Set members, cancelled lines and lines already given are left alone.
                if (isYes(l.isItemOfSet) || isYes(l.isCancel) || isYes(l.isGive))
                    continue;
                // With a stored line of 3 and rest 2, remainder is 1: the line becomes 2 given and
                // a new line of 1 is added. With a line of 1, the whole line is given and rest
                // drops to 1.
                const double remainder = l.Number - rest;
                if (remainder > 0)
                    l.Number = rest;
                l.isGive = l.isCanGive = y;
                l.GiveNumber = l.Number;
                l.KeyAuditOperator = l.KeyAuditMemo = l.Memo = bound;
                // No updated row leaves this line out and rest unchanged, so the next matching
                // line can take the quantity.
                if (orders::updateChangedColumns(db, *stored, l, {QStringLiteral("Number"), QStringLiteral("isGive"),
                                                                  QStringLiteral("isCancel")})
                    == 0)
                    continue;
                lines[i] = l;
                rest -= l.Number;
                // The split-off part is added as a new, not given line at the same place, and the
                // walk ends because rest is used up.
                if (remainder > 0) {
                    const OrderLine split = l;
                    if (service)
                        appendServiceItem(a, lines, split, remainder, false, split.DishSN);
                    else
                        appendWaterItem(a, lines, split, remainder, false, split.DishSN);
                    break;
                }
            }
        }
    }
}

} // namespace lumba::frontdesk
