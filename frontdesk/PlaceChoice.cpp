/*
 * Lists dining areas, free places and open hands for the room and hand picker, and moves an open
 * hand to another place. The helpers places and hands run a query with positional parameters and
 * turn each record into a PickerPlace or PickerHand; the public list functions only supply the SQL
 * or the condition and the values to bind. kTypedPlace is shared by typedFreePlace and
 * changePlace, so the busy test the picker applies to a typed code is repeated inside the move's
 * transaction. changePlace reads the hand, checks the target again, writes a log row, rewrites the
 * hand and its lines, moves technician plates and shifts bed counts, and commits only after all of
 * these.
 */
#include "frontdesk/PlaceChoice.h"
#include "core/RecordValues.h"

#include "core/Db.h"
#include "core/Rights.h"
#include "dispatch/PlacePlates.h"
#include "frontdesk/HandRow.h"
#include "frontdesk/PlaceBeds.h"

#include <QSqlRecord>

namespace lumba::frontdesk {

namespace {

using values::text;

// Runs the given query with its bound values and keeps each row's three place columns, in the
// query's own order; no rows give an empty list.
QList<PickerPlace> places(Db &db, const QString &sql, const QVariantList &params)
{
    QList<PickerPlace> out;
    for (const QSqlRecord &r : db.rows(sql, params))
        out << PickerPlace{text(r, "RoomDetailSN"), text(r, "RoomDetailName"), text(r, "DiningRoomSN")};
    return out;
}

// The condition must hold exactly one '?', because values bind by position: the condition's value
// first, then the YKSN to leave out. For example openHandsOfArea passes {area, currentYKSN}. Only
// status-3 hands that are neither cancelled nor checked out come back, sorted by place and then
// YKSN.
QList<PickerHand> hands(Db &db, const QString &condition, const QVariantList &params)
{
    QList<PickerHand> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT KTSN, YKSN, RoomDetailSN, RoomDetailName, DiningRoomSN, DishCardSn, "
                                                      "OpenTime, COALESCE(PersonNum, 0) AS PersonNum FROM CY_OpenDisk WHERE ")
                                           + condition
                                           + QStringLiteral(" AND Status = '3' AND YKSN <> COALESCE(?, '') AND isCancel = 'n' "
                                                            "AND isCheckout = 'n' ORDER BY RoomDetailSN, YKSN"),
                                       params)) {
        PickerHand h;
        h.KTSN = text(r, "KTSN");
        h.YKSN = text(r, "YKSN");
        h.RoomDetailSN = text(r, "RoomDetailSN");
        h.RoomDetailName = text(r, "RoomDetailName");
        h.DiningRoomSN = text(r, "DiningRoomSN");
        h.DishCardSn = text(r, "DishCardSn");
        h.OpenTime = text(r, "OpenTime");
        // A NULL count reads as 0 through COALESCE; a fractional count is rounded, so 2.5 becomes
        // 3.
        h.PersonNum = qRound(r.value(QStringLiteral("PersonNum")).toDouble());
        out << h;
    }
    return out;
}

// The place condition of a typed code: an open hand of status 3 makes it busy.
const QString kTypedPlace = QStringLiteral("SELECT RoomDetailSN, RoomDetailName, DiningRoomSN FROM SN_RoomDetail r "
                                           "WHERE r.RoomDetailSN = ? AND r.RoomDetailSN <> COALESCE(?, '') AND r.isStop = 'n' "
                                           "AND NOT EXISTS (SELECT 1 FROM CY_OpenDisk h WHERE h.RoomDetailSN = r.RoomDetailSN "
                                           "AND h.isCancel = 'n' AND h.isCheckout = 'n' AND h.Status = '3' AND h.YKSN <> COALESCE(?, ''))");

} // namespace

// Sorted by ShowOrder, with the code breaking ties between areas of equal ShowOrder.
QList<PickerArea> pickerAreas(Db &db)
{
    QList<PickerArea> out;
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT DiningRoomSN, DiningRoomName FROM CY_DiningRoom ORDER BY ShowOrder, DiningRoomSN")))
        out << PickerArea{text(r, "DiningRoomSN"), text(r, "DiningRoomName")};
    return out;
}

// diningRoomSN is bound twice: once for the place's area and once for the area of the hands that
// make it busy. Here any hand of the area that is neither cancelled nor checked out makes the
// place busy, whatever its status, which is stricter than the status-3 test of a typed code.
QList<PickerPlace> freePlaces(Db &db, const QString &diningRoomSN, const QString &currentPlace)
{
    return places(db,
                  QStringLiteral("SELECT RoomDetailSN, RoomDetailName, DiningRoomSN FROM SN_RoomDetail r "
                                 "WHERE r.DiningRoomSN = ? AND r.isStop = 'n' AND r.RoomDetailSN <> COALESCE(?, '') "
                                 "AND NOT EXISTS (SELECT 1 FROM CY_OpenDisk h WHERE h.DiningRoomSN = ? "
                                 "AND h.RoomDetailSN = r.RoomDetailSN AND h.isCancel = 'n' AND h.isCheckout = 'n') "
                                 "ORDER BY r.RoomDetailSN"),
                  {diningRoomSN, currentPlace, diningRoomSN});
}

QList<PickerPlace> typedFreePlace(Db &db, const QString &code, const QString &currentPlace)
{
    // The empty third value means no hand is spared from the busy test; changePlace passes the
    // moving hand's YKSN there instead.
    return places(db, kTypedPlace, {code.trimmed(), currentPlace, QString()});
}

QList<PickerHand> openHandsOfArea(Db &db, const QString &diningRoomSN, const QString &currentYKSN)
{
    return hands(db, QStringLiteral("DiningRoomSN = ?"), {diningRoomSN, currentYKSN});
}

QList<PickerHand> openHandsAtPlace(Db &db, const QString &code, const QString &currentYKSN)
{
    // The typed code is trimmed, so " A01 " finds the hands on A01.
    return hands(db, QStringLiteral("RoomDetailSN = ?"), {code.trimmed(), currentYKSN});
}

QString changePlaceQuestion(const QString &oldName, const QString &newName)
{
    return QStringLiteral("位置:") + oldName + QStringLiteral(" --> ") + newName + QStringLiteral(",确认换位置继续吗?");
}

QString placeTakenMessage()
{
    return QStringLiteral("该位置已有客人,请重新选择!");
}

// Every read and write runs inside tx; both early returns happen before the first write, and only
// a full run reaches commit.
PlaceChange changePlace(Db &db, const OpeningContext &c, const QString &yksn, const PickerPlace &to)
{
    Db::Transaction tx(db);
    // An empty YKSN in the returned hand is taken to mean the hand no longer exists.
    const Hand h = readHand(db, yksn);
    if (h.YKSN.isEmpty())
        return PlaceChange::HandGone;
    // Checks the target again inside the transaction with the hand's current place as the one to
    // exclude and its own YKSN as the hand to spare. A target that now carries another open
    // status-3 hand, is stopped, or is the hand's own place gives no row, hence PlaceTaken.
    if (places(db, kTypedPlace, {to.RoomDetailSN, h.RoomDetailSN, yksn}).isEmpty())
        return PlaceChange::PlaceTaken;
    // The log is written while h still holds the old place name and bill number.
    WriteOperateLog(db, c.operatorName, c.curPosName, c.now, QStringLiteral("HP"),
                    QStringLiteral("位置:") + h.RoomDetailName + QStringLiteral(" 单号:") + h.KTSN + QStringLiteral(" 被换位置 ")
                        + h.RoomDetailName + QStringLiteral("->") + to.RoomDetailName,
                    QStringLiteral("换位置"));
    // Place-bound charges and the bound item are cleared, so prices tied to the old place do not
    // move with the hand.
    db.exec(QStringLiteral("UPDATE CY_OpenDisk SET DiningRoomSN = ?, RoomDetailSN = ?, RoomDetailName = ?, RoomMoney = 0, "
                           "LowerMoney = 0, ServerAgioRate = 0, isBindItem = 'n', BindItemID = '', BindItemName = '', "
                           "BindItemTypeFlag = '', isAddDisk = 'n' WHERE YKSN = ?"),
            {to.DiningRoomSN, to.RoomDetailSN, to.RoomDetailName, yksn});
    // The technicians of this hand's own lines; their plates follow it.
    QStringList technicians;
    // Collects the distinct non-empty technician codes on the hand's uncancelled lines; these are
    // the plates moved afterwards.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT DISTINCT WaiterCode FROM CY_BuyDish WHERE KTSN = ? AND YKSN = ? "
                                                      "AND isCancel = 'n' AND COALESCE(WaiterCode, '') <> '' ORDER BY WaiterCode"),
                                       {h.KTSN, yksn}))
        technicians << r.value(0).toString();
    // Only lines still on the old place are moved; lines of this hand already on another place
    // keep it.
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET RoomDetailSN = ?, RoomDetailName = ?, DiningRoomSN = ? "
                           "WHERE KTSN = ? AND YKSN = ? AND RoomDetailSN = ?"),
            {to.RoomDetailSN, to.RoomDetailName, to.DiningRoomSN, h.KTSN, yksn, h.RoomDetailSN});
    dispatch::MovePlatesToPlace(db, technicians, h.RoomDetailSN, to.RoomDetailSN);
    // Beds move by the hand's person count; the old place is also marked free. With 3 persons, an
    // old place using 2 beds drops to 0, and a new place of 4 beds using 2 rises to 4, not 5.
    releasePlaceBeds(db, h.RoomDetailSN, h.PersonNum, true);
    takePlaceBeds(db, to.RoomDetailSN, h.PersonNum);
    tx.commit();
    return PlaceChange::Done;
}

} // namespace lumba::frontdesk
