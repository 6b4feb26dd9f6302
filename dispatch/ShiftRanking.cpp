/*
 * Builds the technician clock ranking in three steps that callers run in order.
 * buildWaiterShiftRows reads the qualifying sale lines of a period into work rows, and each row
 * fills one of twelve clock slots chosen by shiftClockOf. rankShifts folds those rows per
 * technician, or per item and technician, and sorts them. shiftRankReport turns the sorted rows
 * into print records for a report template. The slot index is shared by ShiftClock, the arrays of
 * both row types and shiftClockColumns, so all of them must keep the same order.
 */
#include "dispatch/ShiftRanking.h"
#include "core/Db.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/ReportRecords.h"

#include <QHash>
#include <QSqlRecord>
#include <algorithm>

namespace lumba::dispatch {

// Entry k names the column pair of ShiftClock value k; shiftRankReport appends "ZS" to it, so a
// new kind needs a name here at the same position.
const QStringList &shiftClockColumns()
{
    static const QStringList columns = {
        QStringLiteral("LunZhongClock"), QStringLiteral("Jump"),         QStringLiteral("CallClock"),
        QStringLiteral("CnStake"),       QStringLiteral("CwStake"),      QStringLiteral("PointClock"),
        QStringLiteral("AddClock"),      QStringLiteral("JumpAddClock"), QStringLiteral("DzAddClock"),
        QStringLiteral("KzAddClock"),    QStringLiteral("CnStakeAddClock"), QStringLiteral("CwStakeAddClock")};
    return columns;
}

// Compares the trimmed NowShift case-insensitively with each kind in turn. The two 留牌 kinds are
// split by OldShift, trimmed and compared exactly: only OldShift equal to the outside constant
// gives the outside slot, and any other OldShift, including empty, gives the inside slot.
int shiftClockOf(const QString &nowShift, const QString &oldShift)
{
    using namespace ShiftKind;
    const QString kind = nowShift.trimmed();
    const auto is = [&](const QString &k) { return kind.compare(k, Qt::CaseInsensitive) == 0; };
    if (is(LunZhong))
        return int(ShiftClock::LunZhong);
    if (is(TiaoPai))
        return int(ShiftClock::Jump);
    if (is(CallZhong))
        return int(ShiftClock::Call);
    if (is(LiuPai))
        return int(oldShift.trimmed() == OutsideLiuPai ? ShiftClock::CwStake : ShiftClock::CnStake);
    if (is(DianZhong))
        return int(ShiftClock::Point);
    if (is(LunZhongJz))
        return int(ShiftClock::Add);
    if (is(TiaoPaiJz))
        return int(ShiftClock::JumpAdd);
    if (is(DianZhongJz))
        return int(ShiftClock::DzAdd);
    if (is(CallZhongJz))
        return int(ShiftClock::KzAdd);
    if (is(LiuPaiJz))
        return int(oldShift.trimmed() == OutsideLiuPaiJz ? ShiftClock::CwStakeAdd : ShiftClock::CnStakeAdd);
    // -1 fills no slot: buildWaiterShiftRows still keeps such a line, with zero units and clocks
    // but with its money.
    return -1;
}

QList<ShiftWorkRow> buildWaiterShiftRows(Db &db, const ShiftRankSearch &search)
{
    QString sql = QStringLiteral(
        "SELECT b.DishSN, b.DishName, b.WaiterCode, b.WaiterName, b.AdminCode, b.AdminName, b.WaiterPayMoney, b.Number, "
        "b.FeeMoney, b.NowShift, b.OldShift, d.ShiftNumber FROM CY_BuyDish b LEFT JOIN CY_DishDetail d ON d.DishSN = b.DishSN "
        "WHERE b.ShiftClockNumber > 0 AND b.isCancel = 'n' AND b.WaiterCode <> '' AND b.isNeedWaiter = 'y' "
        "AND b.CheckoutDate >= ? AND b.CheckoutDate <= ?");
    // The optional queue filter adds both its SQL and its parameter, so the appends to sql and
    // params must stay in the same order as the placeholders.
    QVariantList params{search.period.from, search.period.to};
    if (!search.waiterGroupId.isEmpty()) {
        sql += QStringLiteral(" AND b.WaiterGroupID = ?");
        params << search.waiterGroupId;
    }
    // Sorting by BuyItemLsh fixes which line comes first for each technician, and rankShifts takes
    // a group's name and code spelling from that first line.
    sql += QStringLiteral(" ORDER BY b.BuyItemLsh");
    QList<ShiftWorkRow> out;
    for (const QSqlRecord &r : db.rows(sql, params)) {
        ShiftWorkRow w;
        w.ItemCode = r.value(0).toString();
        w.ItemName = r.value(1).toString();
        w.WaiterCode = r.value(2).toString();
        w.WaiterName = r.value(3).toString();
        w.AdminCode = r.value(4).toString();
        w.AdminName = r.value(5).toString();
        // Number is read once because it both multiplies the pay and counts as the line's units.
        const Money number = Money::fromVariant(r.value(7));
        // For example, WaiterPayMoney 30 with Number 2 gives PayMoney 60; FeeMoney is taken as
        // stored and is not multiplied.
        w.PayMoney = Money::fromVariant(r.value(6)).times(number);
        w.FeeMoney = Money::fromVariant(r.value(8));
        const int kind = shiftClockOf(r.value(9).toString(), r.value(10).toString());
        if (kind >= 0) {
            // The add-clock kinds count their units; the others the item's clocks.
            const bool addClock = kind >= int(ShiftClock::Add);
            // For example, Number 2 of an item whose ShiftNumber is 1.5 gives 3 clocks under 轮钟,
            // but only 2 under 轮钟加钟.
            w.ShiftNumber = addClock ? number : number.times(Money::fromVariant(r.value(11)));
            w.units[kind] = number;
            w.clocks[kind] = w.ShiftNumber;
        }
        out << w;
    }
    return out;
}

const QStringList &shiftRankOrderCaptions()
{
    static const QStringList captions = {QStringLiteral("以项目分类：按数量倒序"), QStringLiteral("以项目分类：按钟数倒序"),
                                         QStringLiteral("项目不分类：按数量倒序"), QStringLiteral("项目不分类：按钟数倒序")};
    return captions;
}

bool isByItem(ShiftRankOrder order)
{
    return order == ShiftRankOrder::ByItemCount || order == ShiftRankOrder::ByItemClocks;
}

// Groups through a hash from key to index in out, so groups keep their first-seen order until the
// sort. The key upper-cases the code, so codes that differ only in case merge. The 0x1f separator
// keeps item "A" with code "B1" apart from item "AB" with code "1".
QList<ShiftRankRow> rankShifts(const QList<ShiftWorkRow> &rows, ShiftRankOrder order)
{
    const bool byItem = isByItem(order);
    QList<ShiftRankRow> out;
    QHash<QString, qsizetype> index;
    for (const ShiftWorkRow &w : rows) {
        const QString key = (byItem ? w.ItemName + QChar(0x1f) : QString()) + w.WaiterCode.toUpper();
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            ShiftRankRow r;
            r.ItemName = byItem ? w.ItemName : QString();
            r.WaiterCode = w.WaiterCode;
            r.WaiterName = w.WaiterName;
            it = index.insert(key, out.size());
            out << r;
        }
        // The index stays valid because out only grows by appending, and the reference is taken
        // after this pass's append.
        ShiftRankRow &r = out[*it];
        for (int k = 0; k < kShiftClockCount; ++k) {
            r.clocks[k] += w.clocks[k];
            // ShiftTimes sums the units of all twelve slots; a work row has at most one slot that
            // is not zero.
            r.ShiftTimes += w.units[k];
        }
        r.PayMoney += w.PayMoney;
        r.FeeMoney += w.FeeMoney;
        r.SumMoney += w.PayMoney + w.FeeMoney;
        r.ShiftNumber += w.ShiftNumber;
    }
    const bool byClocks = order == ShiftRankOrder::ByItemClocks || order == ShiftRankOrder::ByWaiterClocks;
    // Rows are ordered by item name ascending when grouped, then by the chosen key descending,
    // then by code ascending. For example, ByWaiterCount with A at 5 units, B at 5 and C at 7
    // gives C, A, B.
    std::stable_sort(out.begin(), out.end(), [&](const ShiftRankRow &a, const ShiftRankRow &b) {
        if (byItem && a.ItemName != b.ItemName)
            return a.ItemName < b.ItemName;
        const Money ka = byClocks ? a.ShiftNumber : a.ShiftTimes;
        const Money kb = byClocks ? b.ShiftNumber : b.ShiftTimes;
        if (ka != kb)
            return ka > kb;
        return a.WaiterCode < b.WaiterCode;
    });
    return out;
}

ReportData shiftRankReport(const QList<ShiftRankRow> &rows, ShiftRankOrder order, const Period &period)
{
    ReportData data;
    data.templateName = isByItem(order) ? QStringLiteral("Waiter/SelvarnRowsOfItem") : QStringLiteral("Waiter/SelvarnRows");
    // value() yields an empty caption for an order outside the four listed.
    data.head = {PrintRecord()
                     .text(QStringLiteral("Title"), QStringLiteral("技师上钟排行"))
                     .text(QStringLiteral("OrderName"), shiftRankOrderCaptions().value(int(order)))
                     .text(QStringLiteral("RptRightStr"),
                           QStringLiteral("日期:") + period.from + QStringLiteral(" 至 ") + period.to)};
    // rank goes back to 1 whenever ItemName differs from the previous row. Ungrouped rows all have
    // an empty ItemName, so they are numbered 1, 2, 3 straight through. Grouped numbering relies
    // on rankShifts having sorted equal items together.
    int rank = 0;
    QString lastItem;
    for (const ShiftRankRow &r : rows) {
        // The rank restarts with each item when grouped by item.
        rank = r.ItemName == lastItem ? rank + 1 : 1;
        lastItem = r.ItemName;
        PrintRecord rec;
        rec.number(QStringLiteral("RankNo"), double(rank))
            .text(QStringLiteral("ItemName"), r.ItemName)
            .text(QStringLiteral("WaiterCode"), r.WaiterCode)
            .text(QStringLiteral("WaiterName"), r.WaiterName);
        for (int k = 0; k < kShiftClockCount; ++k)
            rec.number(shiftClockColumns().at(k) + QStringLiteral("ZS"), r.clocks[k]);
        rec.number(QStringLiteral("PayMoney"), r.PayMoney)
            .number(QStringLiteral("SumMoney"), r.SumMoney)
            .number(QStringLiteral("FeeMoney"), r.FeeMoney)
            .number(QStringLiteral("ShiftTimes"), r.ShiftTimes)
            .number(QStringLiteral("ShiftNumber"), r.ShiftNumber);
        data.detail << rec;
    }
    return data;
}

} // namespace lumba::dispatch
