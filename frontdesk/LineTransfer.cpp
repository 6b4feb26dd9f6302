/*
 * Moves a quantity of one order line to another open hand inside a single transaction.
 * transferLine parses the typed quantity, rereads the line for update, finds the target hand
 * through resolveTarget, and returns a TransferCheck refusal before any line is written. It then
 * logs a "ZD" row and takes one of two paths. When the whole quantity moves, it rewrites the line
 * itself, and moveSetParts carries a set's parts along. Otherwise it shrinks the line and inserts
 * a copy built by splitOff, and copySetParts gives that copy parts of its own. A target on another
 * bill is locked first and unlocked just before the commit.
 */
#include "frontdesk/LineTransfer.h"
#include "core/RecordValues.h"
#include "core/CodeText.h"

#include "core/Db.h"
#include "core/Ids.h"
#include "core/Rights.h"
#include "frontdesk/HandLock.h"
#include "orders/OrderLine.h"

#include <QSqlRecord>
#include <optional>

namespace lumba::frontdesk {

using orders::OrderLine;

namespace {

using values::n;

// The target hand: the one chosen in the picker while the field shows its
// place, else the one open hand on the place typed.
TransferCheck resolveTarget(Db &db, const TransferRequest &r, PickerHand *target)
{
    const QString field = r.targetField.trimmed();
    // The picker's hand counts only while the field still shows its place, compared trimmed on
    // both sides. If that hand is no longer open there, the answer is NoSuchTarget; the place is
    // not looked up again as if typed.
    if (!r.chosenYKSN.isEmpty() && field == r.chosenRoomDetailSN.trimmed()) {
        for (const PickerHand &h : openHandsAtPlace(db, field, QString()))
            if (h.YKSN == r.chosenYKSN) {
                *target = h;
                return TransferCheck::Ok;
            }
        return TransferCheck::NoSuchTarget;
    }
    const QList<PickerHand> found = openHandsAtPlace(db, field, QString());
    if (found.isEmpty())
        return TransferCheck::NoSuchTarget;
    // Two or more open hands on a typed place are never guessed between; the operator must pick
    // one in the picker.
    if (found.size() > 1)
        return TransferCheck::AmbiguousTarget;
    *target = found.first();
    return TransferCheck::Ok;
}

// A line of the target hand with the item, price, technician and clock of
// the source line and the quantity moved; printing and settlement start
// afresh.
OrderLine splitOff(const OrderLine &s, const PickerHand &to, double q, const QString &hotelId, const QString &operatorName,
                   const QString &memo, const QString &dishMemo)
{
    OrderLine l;
    l.BuyItemLsh = NewGuidKey();
    l.Number = q;
    // The moved part is given in full when the source line is a given line, e.g. q = 2 on a given
    // line gives GiveNumber 2. Otherwise it is 0.
    l.GiveNumber = isYes(s.isGive) ? q : 0;
    l.Operator = operatorName;
    l.Memo = memo;
    l.DishMemo = dishMemo;
    l.KTSN = to.KTSN;
    l.YKSN = to.YKSN;
    l.RoomDetailSN = to.RoomDetailSN;
    l.RoomDetailName = to.RoomDetailName;
    l.DiningRoomSN = to.DiningRoomSN;
    l.DishCardSn = to.DishCardSn;
    l.HotelID = hotelId;
    l.MokuanID = QStringLiteral("SN");
    // From the line.
    l.DishSN = s.DishSN;
    l.DishName = s.DishName;
    l.UnitID = s.UnitID;
    l.DishTypeSN = s.DishTypeSN;
    l.DishTypeName = s.DishTypeName;
    l.DishTypeFlag = s.DishTypeFlag;
    l.RiceMarketName = s.RiceMarketName;
    l.KeyAuditOperator = s.KeyAuditOperator;
    l.KeyAuditMemo = s.KeyAuditMemo;
    l.Price = s.Price;
    l.OldPrice = s.OldPrice;
    l.isAgio = s.isAgio;
    l.AgioRate = s.AgioRate;
    l.ChengBen = s.ChengBen;
    l.LowerAgioRate = s.LowerAgioRate;
    l.isCanGive = s.isCanGive;
    l.isGive = s.isGive;
    l.Status = s.Status;
    l.BuyDishDate = s.BuyDishDate;
    l.CheckoutDate = s.CheckoutDate;
    l.BuyDishTime = s.BuyDishTime;
    l.WarehouseID = s.WarehouseID;
    l.CurPosName = s.CurPosName;
    l.isSaleTc = s.isSaleTc;
    l.SaleTcMoney = s.SaleTcMoney;
    l.SalerName = s.SalerName;
    l.isTePrice = s.isTePrice;
    l.isReBuyItem = s.isReBuyItem;
    l.isCanCleft = s.isCanCleft;
    l.isToGo = s.isToGo;
    l.isServerMoney = s.isServerMoney;
    l.isEpiboly = s.isEpiboly;
    l.isJiFen = s.isJiFen;
    l.isGifts = s.isGifts;
    l.isBindItem = s.isBindItem;
    l.isTeaItem = s.isTeaItem;
    l.NowShift = s.NowShift;
    l.OldShift = s.OldShift;
    l.QxkAgioCode = s.QxkAgioCode;
    l.ShiftClockNumber = s.ShiftClockNumber;
    l.isWaiterPay = s.isWaiterPay;
    l.WaiterPayMoney = s.WaiterPayMoney;
    l.isPopAlertFlg = s.isPopAlertFlg;
    l.WaiterGroupID = s.WaiterGroupID;
    l.isZFPrint = s.isZFPrint;
    l.isZFInform = s.isZFInform;
    l.isZFAudio = s.isZFAudio;
    l.SvrEndTime = s.SvrEndTime;
    l.SvrStartTime = s.SvrStartTime;
    l.TimeMuch = s.TimeMuch;
    l.WaiterQiZhongFlag = s.WaiterQiZhongFlag;
    l.isTime = s.isTime;
    l.RoomID = s.RoomID;
    l.isNeedRoom = s.isNeedRoom;
    l.WaiterBanCiID = s.WaiterBanCiID;
    l.WaiterName = s.WaiterName;
    l.WaiterCode = s.WaiterCode;
    l.isNeedWaiter = s.isNeedWaiter;
    l.AdminName = s.AdminName;
    l.AdminCode = s.AdminCode;
    l.isInphase = s.isInphase;
    l.isJoinLowerXF = s.isJoinLowerXF;
    l.isCpbAudit = s.isCpbAudit;
    l.isShowOnCMP = s.isShowOnCMP;
    l.WaiterPzTime = s.WaiterPzTime;
    l.isShiftRule = s.isShiftRule;
    l.ReportTypeID = s.ReportTypeID;
    // Kept as well, so that the part moved stays in the day's takings, earns
    // its salesman his commission and a timed item keeps its pricing mode
    // and its stop date.
    l.BusinessDate = s.BusinessDate;
    l.SalerCode = s.SalerCode;
    l.isWithOut = s.isWithOut;
    // Only a timed line keeps isMulPrice and ParentBuyItemSN. Any other kind gets "n" and an empty
    // parent, so a split-off set line heads its own copied parts.
    l.isMulPrice = s.DishTypeFlag == orders::LineKind::Timed ? s.isMulPrice : n;
    l.ParentBuyItemSN = s.DishTypeFlag == orders::LineKind::Timed ? s.ParentBuyItemSN : QString();
    // Fixed.
    l.isTransfer = l.isCancel = l.isCpOutBill = l.isDlOutBill = l.isCpPrint = l.isDlPrint = l.isCpPrintEd = l.isDlPrintEd = n;
    l.isMulDemo = l.isCheckOut = l.IsMarketPrice = l.isAddMemo = l.isItemOfSet = l.isHideBill = n;
    l.isBackup = l.IsSnack = n;
    return l;
}

// The parts of a set line go where their set line goes; a set line split
// off gets parts of its own (a set's parts are not counted per unit).
void moveSetParts(Db &db, const OrderLine &set, const PickerHand &to)
{
    // Keyed on the source bill's KTSN, so the caller must pass the line as it was before its bill
    // fields were changed.
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET KTSN = ?, YKSN = ?, RoomDetailSN = ?, RoomDetailName = ?, DiningRoomSN = ?, "
                           "DishCardSn = ? WHERE ParentBuyItemSN = ? AND isItemOfSet = 'y' AND KTSN = ?"),
            {to.KTSN, to.YKSN, to.RoomDetailSN, to.RoomDetailName, to.DiningRoomSN, to.DishCardSn, set.BuyItemLsh, set.KTSN});
}

void copySetParts(Db &db, const OrderLine &set, const OrderLine &newSet)
{
    // Only the parts not cancelled are copied, in ShowOrder so the copy lists them as the source
    // does. Each copy keeps the part's full Number rather than a share of the quantity moved. The
    // source set keeps its own parts unchanged.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT * FROM CY_BuyDish WHERE ParentBuyItemSN = ? AND isItemOfSet = 'y' "
                                                      "AND KTSN = ? AND isCancel = 'n' ORDER BY ShowOrder"),
                                       {set.BuyItemLsh, set.KTSN})) {
        OrderLine part = orders::orderLineFromRecord(r);
        part.BuyItemLsh = NewGuidKey();
        part.ParentBuyItemSN = newSet.BuyItemLsh;
        part.KTSN = newSet.KTSN;
        part.YKSN = newSet.YKSN;
        part.RoomDetailSN = newSet.RoomDetailSN;
        part.RoomDetailName = newSet.RoomDetailName;
        part.DiningRoomSN = newSet.DiningRoomSN;
        part.DishCardSn = newSet.DishCardSn;
        // A part copy is given in full exactly when the new set line is given.
        part.GiveNumber = isYes(newSet.isGive) ? part.Number : 0;
        part.isCheckOut = n;
        orders::insertOrderLine(db, part);
    }
}

} // namespace

QString transferMessage(TransferCheck check)
{
    switch (check) {
    case TransferCheck::NoQuantity:
        return QStringLiteral("请输入转单数量!");
    case TransferCheck::NoTarget:
        return QStringLiteral("请输入目标位置!");
    case TransferCheck::SameHand:
        return QStringLiteral("目标单号和当前单号相同!");
    case TransferCheck::TooMany:
        return QStringLiteral("转单的数量不能大于原来的数量!");
    case TransferCheck::NoSuchTarget:
        return QStringLiteral("目标单不存在!");
    case TransferCheck::AmbiguousTarget:
        return QStringLiteral("目标位置有多张单,请按F1选择目标单!");
    case TransferCheck::TargetLocked:
        return billLockedMessage();
    case TransferCheck::Settled:
        return QStringLiteral("所选项目已结帐,不能转单!");
    case TransferCheck::LineGone:
        return QStringLiteral("所选项目已不存在,请刷新!");
    case TransferCheck::Ok:
        break;
    }
    return {};
}

TransferOutcome transferLine(Db &db, const OpeningContext &c, const TransferRequest &r)
{
    TransferOutcome out;
    // Each refusal returns out with only its check set; target and newLineLsh stay empty.
    auto refuse = [&out](TransferCheck check) {
        out.check = check;
        return out;
    };
    bool isNumber = false;
    const double q = r.quantityText.trimmed().toDouble(&isNumber);
    // A negative quantity is taken: the line grows by it and the target
    // gets a line of the negative quantity.
    if (!isNumber || q == 0)
        return refuse(TransferCheck::NoQuantity);
    if (r.targetField.trimmed().isEmpty())
        return refuse(TransferCheck::NoTarget);

    Db::Transaction tx(db);
    const std::optional<OrderLine> found = orders::readOrderLineForUpdate(db, r.buyItemLsh);
    // The line is reread under the transaction. If it was cancelled, or moved off the hand the
    // window shows, the answer is LineGone, so a stale window cannot move it twice.
    if (!found || isYes(found->isCancel) || found->YKSN != r.currentYKSN)
        return refuse(TransferCheck::LineGone);
    OrderLine line = *found;
    if (isYes(line.isCheckOut))
        return refuse(TransferCheck::Settled);
    PickerHand to;
    const TransferCheck target = resolveTarget(db, r, &to);
    // The refusals are checked in a fixed order, and the first match decides the message. A
    // same-hand target is reported before an over-large quantity, and that before an unknown or
    // ambiguous target. With line.Number 3, q = 5 and an unknown place, the answer is TooMany.
    if (target == TransferCheck::Ok && to.YKSN == r.currentYKSN)
        return refuse(TransferCheck::SameHand);
    if (q > line.Number)
        return refuse(TransferCheck::TooMany);
    if (target != TransferCheck::Ok)
        return refuse(target);
    // Another bill is written only while no window holds it; taking its
    // lock here keeps another workstation out until this commits.
    const bool otherBill = to.KTSN != line.KTSN;
    // The lock is taken only for another bill. A hand of the same bill is already covered by the
    // caller's hold on that bill.
    if (otherBill && !lockBill(db, to.KTSN))
        return refuse(TransferCheck::TargetLocked);

    const QString typed = r.quantityText.trimmed();
    WriteOperateLog(db, c.operatorName, c.curPosName, c.now, QStringLiteral("ZD"),
                    r.currentRoomDetailName + QStringLiteral(" 向 ") + to.RoomDetailName + QStringLiteral(" 转 ") + line.DishName
                        + QLatin1Char(' ') + typed + QLatin1Char(' ') + line.UnitID,
                    QStringLiteral("转单"));
    // QString::number drops a trailing ".0". Moving 2 from place "A01 " gives memo "A01 ->2"
    // followed by the unit, and dishMemo "A01->2" followed by the unit.
    const QString moved = QStringLiteral("->") + QString::number(q) + line.UnitID;
    const QString memo = r.currentRoomDetailName + moved;
    const QString dishMemo = r.currentRoomDetailName.trimmed() + moved;
    // Whole quantity: the line keeps its key, clock and technician and only changes hand.
    // updateChangedColumns is passed the row as read, so only the differing columns are written.
    if (q == line.Number) {
        // The set parts are matched by the line's old bill. moveSetParts therefore needs this
        // copy, not the line after its KTSN is rewritten.
        const OrderLine before = line;
        line.KTSN = to.KTSN;
        line.YKSN = to.YKSN;
        line.RoomDetailSN = to.RoomDetailSN;
        line.RoomDetailName = to.RoomDetailName;
        line.DiningRoomSN = to.DiningRoomSN;
        line.DishCardSn = to.DishCardSn;
        line.Operator = c.operatorName;
        line.Memo = memo;
        line.DishMemo = dishMemo;
        orders::updateChangedColumns(db, *found, line, {});
        if (line.DishTypeFlag == orders::LineKind::Set)
            moveSetParts(db, before, to);
    } else {
        // The HotelID stored on the new line comes from the front desk's system row, with
        // c.hotelId passed as the query's default.
        const QString hotelId =
            db.scalar(QStringLiteral("SELECT HotelID FROM sys_system WHERE MokuanID = 'SN'"), {}, c.hotelId).toString();
        const OrderLine added = splitOff(line, to, q, hotelId, c.operatorName, memo, dishMemo);
        // Partial quantity: with Number 5 and q = 2, the source keeps 3 and a new line of 2 is
        // inserted. A given source line sets its GiveNumber to the 3 it keeps.
        line.Number -= q;
        line.GiveNumber = isYes(line.isGive) ? line.Number : 0;
        line.Operator = c.operatorName;
        orders::updateChangedColumns(db, *found, line, {});
        orders::insertOrderLine(db, added);
        // The parts are copied after the new set line is inserted, so their ParentBuyItemSN names
        // a row that already exists.
        if (line.DishTypeFlag == orders::LineKind::Set)
            copySetParts(db, line, added);
        out.newLineLsh = added.BuyItemLsh;
    }
    // The other bill's lock is released inside the transaction, just before the commit.
    if (otherBill)
        unlockBill(db, to.KTSN);
    tx.commit();
    out.target = to;
    return out;
}

} // namespace lumba::frontdesk
