/*
 * Reads what the front-desk console draws and acts on: place types, each place of a type with its
 * state, bed use and second caption line, the open hands a typed code finds, and a hand's lines.
 * Open hands and due reservations are each reduced to one mark per place, keyed by the upper-cased
 * code, and an open hand outranks a reservation. selectRoom orders hands by bill, so billChoiceOf
 * can count distinct bills as runs. The file also turns the stored refresh setting into
 * milliseconds and deletes queue rows of removed waiter groups.
 */
#include "frontdesk/ConsoleMap.h"
#include "core/RecordValues.h"

#include "core/Db.h"
#include "dispatch/Reservations.h"

#include <QHash>

namespace lumba::frontdesk {

namespace {

// Codes compare in the database without regard to case.
QString codeKey(const QString &code)
{
    // Trimmed and upper-cased, so 'r01 ' and 'R01' share one hash entry, just as they match in the
    // database.
    return code.trimmed().toUpper();
}

using values::text;

} // namespace

QList<RoomType> readRoomTypes(Db &db)
{
    QList<RoomType> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT DiningRoomSN, DiningRoomName, MokuanID FROM CY_DiningRoom "
                                                     "ORDER BY ShowOrder, DiningRoomSN")))
        out.append({text(r, "DiningRoomSN"), text(r, "DiningRoomName"), text(r, "MokuanID").trimmed()});
    return out;
}

int mapImageIndex(QChar state, const QString &category)
{
    // Provisional-bill and reserved states take fixed images whatever the category; every other
    // state uses an open/closed pair for its category.
    if (state == PlaceState::ProvisionalBill)
        return 1;
    if (state == PlaceState::Reserved)
        return 0;
    const bool open = state == PlaceState::Open;
    const QString c = category.trimmed().toUpper();
    if (c == QLatin1String("MR"))
        return open ? 5 : 4;
    if (c == QLatin1String("MF"))
        return open ? 7 : 6;
    if (c == QLatin1String("CD"))
        return open ? 11 : 10;
    if (c == QLatin1String("SP"))
        return open ? 9 : 8;
    if (c == QLatin1String("MZ"))
        return open ? 3 : 2;
    // For an unknown category, open places use the MZ open image and others use image 0, the same
    // as Reserved. For example, state Open with category ' mf' gives 7.
    return open ? 3 : 0;
}

QString placeBedCount(const QVariant &bedNumber, const QVariant &useBedNumber)
{
    // A missing bed count means a single place, shown without a count.
    if (bedNumber.isNull() || !bedNumber.isValid())
        return {};
    const int beds = qRound(bedNumber.toDouble());
    // Places with zero or one bed show no count. For example, BedNumber 4.0 with UseBedNumber null
    // gives '(0/4)', and with 2 in use gives '(2/4)'.
    if (beds == 0 || beds == 1)
        return {};
    const int inUse = useBedNumber.isNull() ? 0 : qRound(useBedNumber.toDouble());
    return QStringLiteral("(%1/%2)").arg(inUse).arg(beds);
}

QString placeCaption(const QString &name, const QVariant &bedNumber, const QVariant &useBedNumber)
{
    return name + placeBedCount(bedNumber, useBedNumber);
}

QList<MapPlace> readRoomMap(Db &db, const QString &roomTypeSN, const QString &category, const QDateTime &now)
{
    const QList<QSqlRecord> places = db.rows(QStringLiteral("SELECT RoomDetailSN, RoomDetailName, BedNumber, UseBedNumber "
                                                            "FROM SN_RoomDetail WHERE DiningRoomSN = ? AND isStop = 'n' "
                                                            "ORDER BY RoomDetailSN"),
                                             {roomTypeSN});

    struct Mark
    {
        QChar state;
        QString time;
    };
    QHash<QString, Mark> marks;
    // Rows are ordered by place, then by open date and time, so the first row seen for a place is
    // its earliest open hand, and only that one is kept.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT RoomDetailSN, Status, OpenTime FROM CY_OpenDisk "
                                                     "WHERE DiningRoomSN = ? AND ")
                                           + openHandCondition()
                                           + QStringLiteral(" ORDER BY RoomDetailSN, COALESCE(RealDate, OpenDate), OpenTime, YKSN"),
                                       {roomTypeSN})) {
        const QString key = codeKey(text(r, "RoomDetailSN"));
        if (!marks.contains(key)) {
            // Any status other than provisional bill is drawn as open.
            const QChar state = text(r, "Status").trimmed() == HandStatus::ProvisionalBill ? PlaceState::ProvisionalBill
                                                                                            : PlaceState::Open;
            marks.insert(key, {state, text(r, "OpenTime")});
        }
    }

    QHash<QString, QString> reserved;
    // Only reservations of status '0' or '3' and type 'CD' that pass dispatch's due condition for
    // now are counted; the earliest by lock time is kept per place.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT WaiterAreaCode, OrderTime FROM Cs_ClientOrderLog "
                                                     "WHERE Status IN ('0', '3') AND OrderTypeID = 'CD' AND ")
                                           + dispatch::dueCondition()
                                           + QStringLiteral(" ORDER BY LockSvrDate, LockSvrTime, OpLsh"),
                                       dispatch::dueParams(now))) {
        const QString key = codeKey(text(r, "WaiterAreaCode"));
        if (!reserved.contains(key))
            reserved.insert(key, text(r, "OrderTime"));
    }

    QList<MapPlace> out;
    out.reserve(places.size());
    for (const QSqlRecord &r : places) {
        MapPlace p;
        p.RoomDetailSN = text(r, "RoomDetailSN");
        p.name = text(r, "RoomDetailName");
        p.bedCount = placeBedCount(r.value(QStringLiteral("BedNumber")), r.value(QStringLiteral("UseBedNumber")));
        p.caption = p.name + p.bedCount;
        const QString key = codeKey(p.RoomDetailSN);
        // An open hand wins over a reservation; a place with neither keeps the state and second
        // line MapPlace starts with.
        if (const auto m = marks.constFind(key); m != marks.cend()) {
            p.state = m->state;
            p.secondLine = m->time;
        } else if (const auto res = reserved.constFind(key); res != reserved.cend()) {
            p.state = PlaceState::Reserved;
            p.secondLine = *res;
        }
        p.imageIndex = mapImageIndex(p.state, category);
        out.append(p);
    }
    return out;
}

BillChoice billChoiceOf(const QList<Hand> &hands)
{
    if (hands.isEmpty())
        return BillChoice::NoBill;
    if (hands.size() == 1)
        return BillChoice::OneHand;
    // Counts runs of equal bill codes, relying on the hands being ordered by KTSN as selectRoom
    // reads them. For example, 'k1', 'K1', 'k2' gives 2 runs, hence SeveralBills.
    int changes = 0;
    QString previous;
    for (int i = 0; i < hands.size(); ++i) {
        const QString ktsn = codeKey(hands.at(i).KTSN);
        if (i == 0 || ktsn != previous)
            ++changes;
        previous = ktsn;
    }
    return changes == 1 ? BillChoice::OneBill : BillChoice::SeveralBills;
}

RoomSelection selectRoom(Db &db, const QString &code)
{
    RoomSelection s;
    const QString c = code.trimmed();
    // A code matches either the place or a hand card; blank and 'n' card codes are excluded, so an
    // empty code cannot pick up hands that have no card.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT * FROM CY_OpenDisk WHERE ") + openHandCondition()
                                           + QStringLiteral(" AND (RoomDetailSN = ? OR (HandCardCode = ? "
                                                            "AND HandCardCode <> '' AND HandCardCode <> 'n')) "
                                                            "ORDER BY KTSN, COALESCE(RealDate, OpenDate), OpenTime, YKSN"),
                                       {c, c}))
        s.hands.append(handFromRecord(r));
    s.choice = billChoiceOf(s.hands);
    return s;
}

std::optional<QString> findPlaceByCode(Db &db, const QString &code)
{
    const QString c = code.trimmed();
    // An exact place code is preferred over a card match; among several card matches the lowest
    // place code wins, and stopped places are never returned.
    const QVariant key = db.scalar(QStringLiteral("SELECT RoomDetailSN FROM SN_RoomDetail WHERE isStop = 'n' "
                                                  "AND (RoomDetailSN = ? OR (CardSN = ? AND CardSN <> '' AND CardSN <> 'n')) "
                                                  "ORDER BY CASE WHEN RoomDetailSN = ? THEN 0 ELSE 1 END, RoomDetailSN LIMIT 1"),
                                   {c, c, c});
    // No match gives an invalid variant, hence nullopt.
    if (!key.isValid() || key.isNull())
        return std::nullopt;
    return key.toString();
}

QList<ConsoleLine> readHandLines(Db &db, const QString &ktsn, const QString &roomDetailSN)
{
    QList<ConsoleLine> out;
    // Only top-level lines are read, in the hand's display order; lines belonging to a set
    // (isItemOfSet other than 'n') are left out.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT BuyItemLsh, isCancel, isGive, DishSN, DishName, UnitID, Number, "
                                                     "Price, WaiterCode, WaiterPzTime, SvrStartTime, SvrEndTime, NowShift, "
                                                     "SalerName, Operator, BuyDishTime, Memo FROM CY_BuyDish "
                                                     "WHERE KTSN = ? AND RoomDetailSN = ? AND isItemOfSet = 'n' "
                                                     "ORDER BY ShowOrder"),
                                       {ktsn, roomDetailSN})) {
        ConsoleLine l;
        l.BuyItemLsh = text(r, "BuyItemLsh");
        l.isCancel = text(r, "isCancel");
        l.isGive = text(r, "isGive");
        l.DishSN = text(r, "DishSN");
        l.DishName = text(r, "DishName");
        l.UnitID = text(r, "UnitID");
        l.Number = r.value(QStringLiteral("Number")).toDouble();
        l.Price = Money::fromVariant(r.value(QStringLiteral("Price")));
        l.WaiterCode = text(r, "WaiterCode");
        l.WaiterPzTime = text(r, "WaiterPzTime");
        l.SvrStartTime = text(r, "SvrStartTime");
        l.SvrEndTime = text(r, "SvrEndTime");
        l.NowShift = text(r, "NowShift");
        l.SalerName = text(r, "SalerName");
        l.Operator = text(r, "Operator");
        l.BuyDishTime = text(r, "BuyDishTime");
        l.Memo = text(r, "Memo");
        out.append(l);
    }
    return out;
}

int refreshIntervalMs(const QVariant &minutes)
{
    bool ok = false;
    // The text is trimmed and read as whole minutes; blank, non-numeric or below-one values fall
    // back to 120000 ms, which is two minutes.
    const int m = minutes.toString().trimmed().toInt(&ok);
    if (!ok || m < 1)
        return 120000;
    // Capped at 1440 minutes, one day; for example, '5' gives 300000 and '3000' gives 86400000.
    return qMin(m, 1440) * 60000;
}

void deleteOrphanQueueRows(Db &db)
{
    // Queue-order and shift rows whose waiter group no longer exists are removed, as two separate
    // statements without a transaction.
    db.exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterGroupID NOT IN (SELECT WaiterGroupID FROM SN_WaiterGroup)"));
    db.exec(QStringLiteral("DELETE FROM SN_WaiterGroupBanCi WHERE WaiterGroupID NOT IN (SELECT WaiterGroupID FROM SN_WaiterGroup)"));
}

} // namespace lumba::frontdesk
