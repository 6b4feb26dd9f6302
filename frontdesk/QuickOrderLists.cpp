// The lists of the quick order (items, queues, technicians, hands of the
// place) and the small rules of its boxes: job numbers, automatic picks,
// the technician clock and the kept-plate kind.
#include "frontdesk/QuickOrder.h"
#include "core/RecordValues.h"

#include "core/Db.h"
#include "dispatch/QueueKinds.h"
#include "orders/OrderLineDefaults.h"

#include <QSet>

namespace lumba::frontdesk {

namespace {

using values::y;

using values::hhmm;

// Puts the caller's text straight after "SELECT * ... WHERE", so any ORDER BY must already be in
// it. The params bind its ? marks in order, and each row becomes a WaiterPlate through fromRecord.
QList<dispatch::WaiterPlate> plates(Db &db, const QString &where, const QVariantList &params)
{
    QList<dispatch::WaiterPlate> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT * FROM SN_WaiterGroupOrder WHERE ") + where, params))
        out << dispatch::WaiterPlate::fromRecord(r);
    return out;
}

} // namespace

// Only the exact NV and NAN texts map to a sex. ALL, a lower-case filter or any other text gives
// an empty string, which the callers read as "no sex filter".
QString sexOfFilter(const QString &filter)
{
    if (filter == TechnicianFilter::Women)
        return QStringLiteral("女");
    if (filter == TechnicianFilter::Men)
        return QStringLiteral("男");
    return {};
}

// Columns are read by position, so the SELECT order must match the assignments below. A NULL
// TimeMuch reads as 0 through COALESCE, and the DishSN order carries over into itemsWithPrefix.
QList<QuickItem> quickItems(Db &db)
{
    QList<QuickItem> out;
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT DishSN, DishName, WaiterGroupID, isShiftRule, isNeedWaiter, isTime, "
                                "COALESCE(TimeMuch, 0) FROM CY_DishDetail WHERE isNeedWaiter = 'y' AND isStop = 'n' "
                                "ORDER BY DishSN"))) {
        QuickItem i;
        i.DishSN = r.value(0).toString();
        i.DishName = r.value(1).toString();
        i.WaiterGroupID = r.value(2).toString();
        i.isShiftRule = r.value(3).toString();
        i.isNeedWaiter = r.value(4).toString();
        i.isTime = r.value(5).toString();
        i.TimeMuch = r.value(6).toInt();
        out << i;
    }
    return out;
}

// A blank or whitespace-only text returns the whole list unchanged; otherwise the input order is
// kept. Example: typed " ab " keeps DishSN "AB1" and "ab2" but drops "xab".
QList<QuickItem> itemsWithPrefix(const QList<QuickItem> &items, const QString &typed)
{
    const QString prefix = typed.trimmed();
    if (prefix.isEmpty())
        return items;
    QList<QuickItem> out;
    for (const QuickItem &i : items)
        if (i.DishSN.startsWith(prefix, Qt::CaseInsensitive))
            out << i;
    return out;
}

// Queues come sorted by GroupOrder, with WaiterGroupID breaking ties.
QList<QuickQueue> quickQueues(Db &db)
{
    QList<QuickQueue> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral(
             "SELECT WaiterGroupID, WaiterGroupName FROM SN_WaiterGroup ORDER BY GroupOrder, WaiterGroupID")))
        out << QuickQueue{r.value(0).toString(), r.value(1).toString()};
    return out;
}

// The WHERE text and the params grow together so each ? meets its own value. The queue id is
// always bound, the sex only when the filter names one. Example: freeOnly with NV gives
// "WaiterGroupID = ? AND SvrStatus IN (0, 4, 118) AND Sex = ?" with params {queue, "女"}.
QList<dispatch::WaiterPlate> listTechnicians(Db &db, const QString &waiterGroupId, bool freeOnly, const QString &filter)
{
    QString where = QStringLiteral("WaiterGroupID = ?");
    QVariantList params{waiterGroupId};
    if (freeOnly)
        where += QStringLiteral(" AND SvrStatus IN (0, 4, 118)");
    const QString sex = sexOfFilter(filter);
    if (!sex.isEmpty()) {
        where += QStringLiteral(" AND Sex = ?");
        params << sex;
    }
    return plates(db, where + QStringLiteral(" ORDER BY SvrOrder, WaiterCode"), params);
}

// Uses the same free statuses as listTechnicians with freeOnly. A plate counts as unserved when
// its SvrDate is NULL, empty or before buziDate, so a plate that served on the business date
// itself is left out.
QList<dispatch::WaiterPlate> listUnservedTechnicians(Db &db, const QString &waiterGroupId, const QString &buziDate)
{
    return plates(db,
                  QStringLiteral("WaiterGroupID = ? AND SvrStatus IN (0, 4, 118) "
                                 "AND (SvrDate IS NULL OR SvrDate = '' OR SvrDate < ?) ORDER BY SvrOrder, WaiterCode"),
                  {waiterGroupId, buziDate});
}

// Compares against y without regard to case but does no trimming, so an upper-case flag counts as
// ticked while a padded one does not.
bool PlaceHand::ticked() const
{
    return isMulKTSN.compare(y, Qt::CaseInsensitive) == 0;
}

// A NULL PersonNum reads as 0. Sorting by KTSN and then YKSN is what places the hands of one bill
// next to each other.
QList<PlaceHand> placeHands(Db &db, const QString &roomDetailSN)
{
    QList<PlaceHand> out;
    for (const QSqlRecord &r : db.rows(
             QStringLiteral("SELECT KTSN, YKSN, DishCardSn, Linkman, COALESCE(PersonNum, 0), OpenTime, isMulKTSN, "
                            "DiningRoomSN, RoomDetailName, RoomDetailSN FROM CY_OpenDisk "
                            "WHERE RoomDetailSN = ? AND Status IN ('3', '8') AND isCheckout = 'n' AND isCancel = 'n' "
                            "ORDER BY KTSN, YKSN"),
             {roomDetailSN})) {
        PlaceHand h;
        h.KTSN = r.value(0).toString();
        h.YKSN = r.value(1).toString();
        h.DishCardSn = r.value(2).toString();
        h.Linkman = r.value(3).toString();
        h.PersonNum = r.value(4).toInt();
        h.OpenTime = r.value(5).toString();
        h.isMulKTSN = r.value(6).toString();
        h.DiningRoomSN = r.value(7).toString();
        h.RoomDetailName = r.value(8).toString();
        h.RoomDetailSN = r.value(9).toString();
        out << h;
    }
    return out;
}

// Writes the tick to every CY_OpenDisk row with that YKSN at once; placeHands reads it back from
// isMulKTSN.
void setHandTick(Db &db, const QString &yksn, bool ticked)
{
    db.exec(QStringLiteral("UPDATE CY_OpenDisk SET isMulKTSN = ? WHERE YKSN = ?"),
            {ticked ? y : QStringLiteral("n"), yksn});
}

int tickedBills(const QList<PlaceHand> &hands)
{
    // Hands of one bill are one guest, wherever they stand in the list.
    QSet<QString> bills;
    // KTSN is upper-cased before it goes into the set, so "k1" and "K1" are one bill. Example:
    // ticked hands with KTSN K1, k1 and K2 give 2.
    for (const PlaceHand &h : hands)
        if (h.ticked())
            bills.insert(h.KTSN.toUpper());
    return int(bills.size());
}

// Splits on every "+". Spaces around the pieces and the empty pieces left by doubled or trailing
// signs are dropped, but duplicates are kept. Example: " 12 ++ 7+" gives ["12", "7"].
QStringList jobNumbers(const QString &box)
{
    QStringList out;
    for (const QString &piece : box.split(QLatin1Char('+'))) {
        const QString code = piece.trimmed();
        if (!code.isEmpty())
            out << code;
    }
    return out;
}

// Adds a joining "+" only when the box holds text that does not already end in one, and keeps the
// box's own spacing. Example: "12" or "12+" with {7, 9} gives "12+7+9"; an empty box gives "7+9".
QString appendJobNumbers(const QString &box, const QStringList &codes)
{
    if (codes.isEmpty())
        return box;
    QString out = box;
    if (!out.trimmed().isEmpty() && !out.trimmed().endsWith(QLatin1Char('+')))
        out += QLatin1Char('+');
    return out + codes.join(QLatin1Char('+'));
}

QStringList autoPickTechnicians(Db &db, const QList<dispatch::WaiterPlate> &list, const QString &box, int sexCount,
                                const QString &filter)
{
    // Returns nothing for an empty list or for a filter that names no sex.
    const QString sex = sexOfFilter(filter);
    if (list.isEmpty() || sex.isEmpty())
        return {};
    const QStringList typed = jobNumbers(box);
    QSet<QString> inBox;
    int sameSex = 0;
    // Each typed code counts toward the quota when its sex matches, duplicates each time. The sex
    // comes from the first plate in the list with that code, compared without case, else from the
    // first SN_WaiterGroupOrder row by WaiterGroupID. A code found in neither place gets an empty
    // sex and is not counted.
    for (const QString &code : typed) {
        inBox.insert(code.toUpper());
        QString codeSex;
        for (const dispatch::WaiterPlate &p : list)
            if (p.WaiterCode.compare(code, Qt::CaseInsensitive) == 0) {
                codeSex = p.Sex;
                break;
            }
        if (codeSex.isEmpty())
            codeSex = db.scalar(QStringLiteral("SELECT Sex FROM SN_WaiterGroupOrder WHERE WaiterCode = ? "
                                               "ORDER BY WaiterGroupID LIMIT 1"),
                                {code})
                          .toString();
        if (codeSex.trimmed() == sex)
            ++sameSex;
    }
    // needed is zero or less when the box already holds enough, and then nothing is picked.
    // Example: sexCount 3 with box "12+7", both women, and filter NV leaves needed 1, so the first
    // idle woman not in the box is picked.
    int needed = sexCount - sameSex;
    QStringList picked;
    for (const dispatch::WaiterPlate &p : list) {
        if (needed <= 0)
            break;
        // Only Idle plates are picked, even when the list also shows other free statuses. The
        // upper-cased inBox check skips typed codes and keeps a code from being picked twice.
        if (p.SvrStatus != dispatch::WaiterSvrStatus::Idle || p.Sex.trimmed() != sex || inBox.contains(p.WaiterCode.toUpper()))
            continue;
        picked << p.WaiterCode;
        inBox.insert(p.WaiterCode.toUpper());
        --needed;
    }
    return picked;
}

// An untimed item only sets the started flag and shows the current time. A timed item always gets
// WaiterPzTime. With the automatic clock it starts now and ends at lineEndTime for its minutes,
// marked started; without it both times are "00:00" and the flag is "n". Timed items show
// "start-end".
TechnicianClock technicianClock(bool timed, int timeMuch, bool autoWriteShiftTime, const QTime &now)
{
    TechnicianClock c;
    const QString at = hhmm(now);
    if (!timed) {
        c.WaiterQiZhongFlag = y;
        c.serviceText = at;
        return c;
    }
    c.WaiterPzTime = at;
    if (autoWriteShiftTime) {
        c.SvrStartTime = at;
        c.SvrEndTime = orders::lineEndTime(now, timeMuch, 1);
        c.WaiterQiZhongFlag = y;
    } else {
        c.SvrStartTime = c.SvrEndTime = QStringLiteral("00:00");
        c.WaiterQiZhongFlag = QStringLiteral("n");
    }
    c.serviceText = c.SvrStartTime + QLatin1Char('-') + c.SvrEndTime;
    return c;
}

// Only the LiuPai shift kind yields a value. A plate whose SvrShift is OutsideReserved gets
// OutsideLiuPai; any other SvrShift, an empty one included, gets InsideLiuPai.
QString keptPlateOldShift(const QString &shiftKind, const QString &plateSvrShift)
{
    if (shiftKind != dispatch::ShiftKind::LiuPai)
        return {};
    return plateSvrShift == dispatch::ShiftKind::OutsideReserved ? dispatch::ShiftKind::OutsideLiuPai
                                                                 : dispatch::ShiftKind::InsideLiuPai;
}

} // namespace lumba::frontdesk
