/*
 * Keeps entrance bills, the JS-coded rows of CY_OpenDisk, together with the lockers and hand tags
 * they use. Listing, lookup, counting and leaving all share the kNotLeft condition, and the leave
 * and cancel updates refuse a bill that still has an unsettled, uncancelled CY_BuyDish line. Rows
 * are selected with kColumns and mapped by position in billFrom. open writes a new bill through
 * insertHand, while freeLocker and freeHandTag reset locker and hand tag rows as separate
 * statements.
 */
#include "frontdesk/EntranceBills.h"

#include "core/Db.h"
#include "frontdesk/HandRow.h"

#include <QSqlRecord>

namespace lumba::frontdesk {

using members::EntranceBill;

namespace {

// The order here is billFrom's order: 21 text columns, then CardValue and CardJiFen at positions
// 21 and 22.
const QString kColumns = QStringLiteral(
    "YKSN, KTSN, RoomDetailSN, RoomDetailName, DiningRoomSN, HandCardCode, CabinetCode, CabinetLimitDate, MemberCode, "
    "CardFaceID, CardGroupID, CardTypeID, CardTypeName, Linkman, AdviserName, CardCreateDate, CardLimitDate, "
    "PrvRealDate, RealDate, OpenTime, isCheckout, CardValue, CardJiFen");

// An entrance bill not yet left, cancelled nor settled.
const QString kNotLeft = QStringLiteral("DishCardSn = 'JS' AND COALESCE(MemberCode, '') <> '' AND isCancel = 'n' "
                                        "AND isLeaveHand = 'n' AND Status = '3'");
// ... that has no unsettled order line.
const QString kNoOpenLine = QStringLiteral("NOT EXISTS (SELECT 1 FROM CY_BuyDish b WHERE b.KTSN = CY_OpenDisk.KTSN "
                                           "AND b.isCheckOut = 'n' AND b.isCancel = 'n')");

// Null columns become an empty QString; all others go through toString.
QString text(const QSqlRecord &r, int i)
{
    return r.value(i).isNull() ? QString() : r.value(i).toString();
}

// Each pointer in the list takes the next position, so a new column must be added here and in
// kColumns at the same index.
EntranceBill billFrom(const QSqlRecord &r)
{
    EntranceBill b;
    int i = 0;
    for (QString *field : {&b.YKSN, &b.KTSN, &b.RoomDetailSN, &b.RoomDetailName, &b.DiningRoomSN, &b.HandCardCode,
                           &b.CabinetCode, &b.CabinetLimitDate, &b.MemberCode, &b.CardFaceID, &b.CardGroupID,
                           &b.CardTypeID, &b.CardTypeName, &b.Linkman, &b.AdviserName, &b.CardCreateDate,
                           &b.CardLimitDate, &b.PrvRealDate, &b.RealDate, &b.OpenTime, &b.isCheckout})
        *field = text(r, i++);
    b.CardValue = Money::fromVariant(r.value(i++));
    b.CardJiFen = Money::fromVariant(r.value(i++));
    return b;
}

} // namespace

// Inside keeps bills not yet settled; any other kind keeps bills with no open line, settled or
// not.
QList<EntranceBill> EntranceBills::list(Db &store, members::EntranceListKind kind, const members::EntranceFind &find)
{
    QString sql = QStringLiteral("SELECT %1 FROM CY_OpenDisk WHERE %2").arg(kColumns, kNotLeft);
    if (kind == members::EntranceListKind::Inside)
        sql += QStringLiteral(" AND isCheckout = 'n'");
    else
        sql += QStringLiteral(" AND ") + kNoOpenLine;
    QVariantList params;
    // Blank filters are skipped, and non-blank ones are trimmed and appended with their
    // placeholder in this order, so params stays aligned with the ? marks. Example: with only
    // CabinetCode set, one " AND CabinetCode = ?" and one param are added.
    const std::pair<const char *, const QString *> narrowing[] = {
        {"DiningRoomSN", &find.DiningRoomSN}, {"CardGroupID", &find.CardGroupID},   {"CardTypeID", &find.CardTypeID},
        {"CabinetCode", &find.CabinetCode},   {"RoomDetailSN", &find.RoomDetailSN}, {"CardFaceID", &find.CardFaceID}};
    for (const auto &[column, value] : narrowing) {
        if (value->trimmed().isEmpty())
            continue;
        sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(column));
        params << value->trimmed();
    }
    sql += QStringLiteral(" ORDER BY YKSN");
    QList<EntranceBill> out;
    for (const QSqlRecord &r : store.rows(sql, params))
        out << billFrom(r);
    return out;
}

// number may be a member code or a card face ID. A MemberCode match sorts first, then the lowest
// YKSN, and number is bound once for each of the three placeholders.
std::optional<EntranceBill> EntranceBills::leavingBillOf(Db &store, const QString &number)
{
    const auto r = store.row(QStringLiteral("SELECT %1 FROM CY_OpenDisk WHERE %2 AND %3 AND (MemberCode = ? OR CardFaceID = ?) "
                                            "ORDER BY CASE WHEN MemberCode = ? THEN 0 ELSE 1 END, YKSN LIMIT 1")
                                 .arg(kColumns, kNotLeft, kNoOpenLine),
                             {number, number, number});
    if (!r)
        return std::nullopt;
    return billFrom(*r);
}

// Counts the trimmed member code's bills that are still inside, passing 0 as scalar's default.
int EntranceBills::billsInside(Db &store, const QString &memberCode)
{
    return store.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE MemberCode = ? AND %1 AND isCheckout = 'n'").arg(kNotLeft),
                        {memberCode.trimmed()}, 0)
        .toInt();
}

// Matches both KTSN and YKSN, unlike kNoOpenLine, which checks KTSN only.
bool EntranceBills::hasOpenLines(Db &store, const QString &ktsn, const QString &yksn)
{
    return store.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE KTSN = ? AND YKSN = ? AND isCancel = 'n' "
                                       "AND isCheckOut = 'n'"),
                        {ktsn, yksn}, 0)
               .toInt()
        > 0;
}

// Any row with this YKSN counts, whatever its status or cancel flag.
bool EntranceBills::handKeyTaken(Db &store, const QString &yksn)
{
    return store.row(QStringLiteral("SELECT 1 FROM CY_OpenDisk WHERE YKSN = ?"), {yksn}).has_value();
}

// Builds the Hand for insertHand with one person, DishCardSn JS and CheckoutDate equal to
// OpenDate. isCheckout is 'y' when closed is set, and CardJiFen is converted from Money to a
// double.
void EntranceBills::open(Db &store, const members::NewEntranceBill &b)
{
    Hand h;
    h.YKSN = b.YKSN;
    h.KTSN = b.KTSN;
    h.HotelID = b.HotelID;
    h.RoomDetailSN = b.RoomDetailSN;
    h.RoomDetailName = b.RoomDetailName;
    h.DiningRoomSN = b.DiningRoomSN;
    h.CabinetCode = b.CabinetCode;
    h.CabinetLimitDate = b.CabinetLimitDate;
    h.DishCardSn = QStringLiteral("JS");
    h.PersonNum = 1;
    h.RealDate = b.RealDate;
    h.OpenTime = b.OpenTime;
    h.OpenDate = b.OpenDate;
    h.CheckoutDate = b.OpenDate;
    h.Status = HandStatus::Open;
    h.Operator = b.Operator;
    h.CurPosName = b.CurPosName;
    h.RiceMarketName = b.RiceMarketName;
    h.isShengxiao = QStringLiteral("y");
    // An entrance is no room's opening: the flags of rooms, reservations
    // and bound items stay empty.
    for (QString *empty : {&h.isMulKTSN, &h.isAddDisk, &h.isBindItem, &h.isInphase, &h.isHideBill, &h.isBackup,
                           &h.BindItemTypeFlag})
        empty->clear();
    h.isCheckout = b.closed ? QStringLiteral("y") : QStringLiteral("n");
    h.CardGroupID = b.CardGroupID;
    h.CardFaceID = b.CardFaceID;
    h.CardTypeID = b.CardTypeID;
    h.CardTypeName = b.CardTypeName;
    h.AdviserName = b.AdviserName;
    h.PrvRealDate = b.PrvRealDate;
    h.MemberCode = b.MemberCode;
    h.Linkman = b.Linkman;
    h.CardCreateDate = b.CardCreateDate;
    h.CardValue = b.CardValue;
    h.CardJiFen = b.CardJiFen.toDouble();
    h.CardLimitDate = b.CardLimitDate;
    insertHand(store, h);
}

// True only when a row changed. The bill must still be a live entrance bill with no unsettled line
// of the same KTSN and YKSN, so a second cancel returns false.
bool EntranceBills::cancel(Db &store, const QString &yksn, const QString &reason, const QString &authoriser)
{
    return store.execAffected(QStringLiteral("UPDATE CY_OpenDisk SET isCancel = 'y', KeyAuditMemo = ?, KeyAuditOperator = ? "
                                             "WHERE YKSN = ? AND DishCardSn = 'JS' AND isCancel = 'n' AND isLeaveHand = 'n' "
                                             "AND Status = '3' AND NOT EXISTS (SELECT 1 FROM CY_BuyDish b WHERE b.KTSN = CY_OpenDisk.KTSN "
                                             "AND b.YKSN = CY_OpenDisk.YKSN AND b.isCheckOut = 'n' AND b.isCancel = 'n')"),
                              {reason, authoriser, yksn})
        > 0;
}

// Sets both flags in one statement, so the row stops matching kNotLeft and a later leave on it
// returns false.
bool EntranceBills::leave(Db &store, const QString &yksn)
{
    return store.execAffected(QStringLiteral("UPDATE CY_OpenDisk SET isLeaveHand = 'y', isCheckout = 'y' WHERE YKSN = ? AND %1 AND %2")
                                  .arg(kNotLeft, kNoOpenLine),
                              {yksn})
        > 0;
}

// Returns how many bills were closed. Unlike leave it does not require Status '3', but it does
// require isCheckout 'n'.
int EntranceBills::leaveOthersOf(Db &store, const QString &memberCode)
{
    return store.execAffected(QStringLiteral("UPDATE CY_OpenDisk SET isLeaveHand = 'y', isCheckout = 'y' WHERE MemberCode = ? "
                                             "AND DishCardSn = 'JS' AND isLeaveHand = 'n' AND isCancel = 'n' AND isCheckout = 'n' AND %1")
                                  .arg(kNoOpenLine),
                              {memberCode.trimmed()});
}

// day is compared as text against StartDate and EndDate, both inclusive. Only Status 'YD' rows
// that are not stopped qualify, and the lowest CabinetCode wins.
std::optional<members::HiredLocker> EntranceBills::hiredLocker(Db &store, const QString &cardCode, const QString &day)
{
    const auto r = store.row(QStringLiteral("SELECT CabinetCode, StartDate, EndDate FROM CY_CabinetDetail WHERE CardCode = ? "
                                            "AND StartDate <= ? AND EndDate >= ? AND Status = 'YD' AND isStop = 'n' "
                                            "ORDER BY CabinetCode LIMIT 1"),
                             {cardCode.trimmed(), day, day});
    if (!r)
        return std::nullopt;
    return members::HiredLocker{text(*r, 0), text(*r, 1), text(*r, 2)};
}

// isStop is true for a trimmed 'y' in any case; a missing tag gives nullopt.
std::optional<members::HandTag> EntranceBills::handTag(Db &store, const QString &roomDetailSN)
{
    const auto r = store.row(QStringLiteral("SELECT RoomDetailSN, RoomDetailName, DiningRoomSN, isStop FROM SN_RoomDetail "
                                            "WHERE RoomDetailSN = ?"),
                             {roomDetailSN.trimmed()});
    if (!r)
        return std::nullopt;
    return members::HandTag{text(*r, 0), text(*r, 1), text(*r, 2),
                            text(*r, 3).trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0};
}

// Every room type row, ordered by DiningRoomSN.
QList<members::HandTagClass> EntranceBills::handTagClasses(Db &store)
{
    QList<members::HandTagClass> out;
    for (const QSqlRecord &r : store.rows(QStringLiteral("SELECT DiningRoomSN, DiningRoomName FROM CY_DiningRoom ORDER BY DiningRoomSN")))
        out << members::HandTagClass{text(r, 0), text(r, 1)};
    return out;
}

// A blank code does nothing; otherwise the trimmed code's row gets Status 'KX' and an empty memo,
// whatever its current status.
void EntranceBills::freeLocker(Db &store, const QString &cabinetCode)
{
    if (cabinetCode.trimmed().isEmpty())
        return;
    store.exec(QStringLiteral("UPDATE CY_CabinetDetail SET Status = 'KX', CurrMemo = '' WHERE CabinetCode = ?"), {cabinetCode.trimmed()});
}

// The same reset, applied to a hand tag row in CY_HandDetail.
void EntranceBills::freeHandTag(Db &store, const QString &handCardCode)
{
    if (handCardCode.trimmed().isEmpty())
        return;
    store.exec(QStringLiteral("UPDATE CY_HandDetail SET Status = 'KX', CurrMemo = '' WHERE HandCardCode = ?"), {handCardCode.trimmed()});
}

} // namespace lumba::frontdesk
