/*
 * Builds the conditions and bound values that select settled bills, and reads the matching
 * CY_CheckOut headers and their order lines. It derives the display amounts and texts a
 * settled-bill list shows, and reserves a settled bill for re-settlement. Filters become a
 * SettledBillQuery whose where and orderBy texts are pasted into the SELECT, while every filter
 * value is bound.
 */
#include "checkout/SettledBillLists.h"

#include "core/Db.h"
#include "frontdesk/HandLock.h"

#include <QSqlRecord>

namespace lumba::checkout {

SettledBillQuery settledBillsOfDate(const QString &date)
{
    SettledBillQuery q;
    q.where = QStringLiteral("CheckoutDate = ? AND isCheckOut = 'y'");
    q.values = {date};
    return q;
}

SettledBillQuery settledBillsFiltered(const SettledBillFilter &f)
{
    SettledBillQuery q;
    QStringList where{QStringLiteral("isCheckOut = 'y'"), QStringLiteral("CheckoutDate >= ?"),
                      QStringLiteral("CheckoutDate <= ?")};
    q.values = {f.dateFrom, f.dateTo};
    // Each non-empty filter adds one condition and its value together, so placeholders and values
    // stay aligned. An empty filter is left out rather than matched against empty text.
    const auto add = [&](const QString &value, const QString &condition) {
        if (value.isEmpty())
            return;
        where << condition;
        q.values << value;
    };
    add(f.shift, QStringLiteral("RiceMarketName = ?"));
    add(f.cksnFrom, QStringLiteral("CKSN >= ?"));
    add(f.cksnTo, QStringLiteral("CKSN <= ?"));
    add(f.operatorName, QStringLiteral("Operator = ?"));
    add(f.curPosName, QStringLiteral("CurPosName = ?"));
    add(f.cardFrom, QStringLiteral("DishCardSn >= ?"));
    add(f.cardTo, QStringLiteral("DishCardSn <= ?"));
    // The place is bound twice, once for each column. Shift "A" and place "8" add RiceMarketName =
    // ? and the OR pair, with values from, to, "A", "8", "8".
    if (!f.place.isEmpty()) {
        where << QStringLiteral("(RoomDetailSN = ? OR RoomDetailName = ?)");
        q.values << f.place << f.place;
    }
    q.where = where.join(QStringLiteral(" AND "));
    switch (f.order) {
    case SettledBillFilter::Order::ByCksn:
        q.orderBy = QStringLiteral("CKSN");
        break;
    case SettledBillFilter::Order::ByCard:
        q.orderBy = QStringLiteral("DishCardSn, CKSN");
        break;
    case SettledBillFilter::Order::ByRoom:
        q.orderBy = QStringLiteral("RoomDetailSN, CKSN");
        break;
    }
    return q;
}

QList<CheckoutHeader> readSettledBills(Db &db, const SettledBillQuery &q)
{
    QList<CheckoutHeader> out;
    // SELECT * returns columns by name and checkoutHeaderFromRecord picks them by name, so the
    // table's column order does not matter.
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT * FROM CY_CheckOut WHERE ") + q.where + QStringLiteral(" ORDER BY ") + q.orderBy,
                 q.values))
        out << checkoutHeaderFromRecord(r);
    return out;
}

QList<orders::OrderLine> readSettledBillLines(Db &db, const QString &ktsn)
{
    // Lines that belong to a set are left out, so only top-level lines are listed. They come in
    // display order, with BuyItemLsh breaking ties.
    return orders::orderLinesFromRecords(db.rows(QStringLiteral("SELECT * FROM CY_BuyDish WHERE KTSN = ? "
                                                                "AND isItemOfSet = 'n' ORDER BY ShowOrder, BuyItemLsh"),
                                                 {ktsn}));
}

Money CalItemWaterMoney(const CheckoutHeader &h)
{
    return h.ItemMoney + h.WaterMoney;
}

Money AgioAndCashAgioMoney(const CheckoutHeader &h)
{
    return h.AgioMoney + h.CashAgioMoney;
}

Money GiftsAgioMoney(const CheckoutHeader &h)
{
    return h.InGiftsMoney - h.InGiftsMoreMoney;
}

QString BillAgioRate(const CheckoutHeader &h, bool backOffice)
{
    // A bill with no total has no rate: it gives empty text instead of dividing by zero.
    if (h.SumMoney == Money())
        return {};
    // Ten-thousandths on both sides: the ratio is exact before rounding.
    const double sum = double(h.SumMoney.raw());
    const double agio = double(h.AgioZsSumMoney.raw());
    // A total of 200 and a discount of 30 give "15.00%" for the back office and "0.85" at the
    // front.
    if (backOffice)
        return QString::number(agio / sum * 100.0, 'f', 2) + QLatin1Char('%');
    return QString::number((sum - agio) / sum, 'f', 2);
}

QString StatusMsg(const orders::OrderLine &l)
{
    QString text;
    const auto add = [&text](const QString &part) {
        if (!text.isEmpty())
            text += QLatin1Char(';');
        text += part;
    };
    // Both marks may apply, joined with ';'. A line with neither gives empty text.
    if (l.isGive.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0)
        add(QStringLiteral("赠送"));
    if (l.isCheckOut.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0)
        add(QStringLiteral("未结帐"));
    return text;
}

QString StartTimeStr(const orders::OrderLine &l)
{
    if (l.DishTypeFlag == orders::LineKind::Timed)
        return l.BuyDishDate + QLatin1Char(' ') + l.SvrStartTime;
    return l.SvrStartTime;
}

QString EndTimeStr(const orders::OrderLine &l)
{
    if (l.DishTypeFlag == orders::LineKind::Timed)
        return l.ParentBuyItemSN + QLatin1Char(' ') + l.SvrEndTime;
    return l.SvrEndTime;
}

QString reCheckoutHoldMessage(ReCheckoutHold hold)
{
    switch (hold) {
    case ReCheckoutHold::Audited:
        return QStringLiteral("该单已审核,不能重结帐!");
    case ReCheckoutHold::Locked:
        return frontdesk::billLockedMessage();
    case ReCheckoutHold::Gone:
        return QStringLiteral("该单已不存在,请刷新!");
    // Held has no message, so empty text means the bill can be re-settled.
    case ReCheckoutHold::Held:
        break;
    }
    return {};
}

ReCheckoutHold holdForReCheckout(Db &db, const QString &ktsn)
{
    // One conditional update as the console's lock, with the audit in its
    // condition: an audit made at the same moment on another workstation
    // either comes first and refuses this, or waits for the lock.
    const int taken = db.execAffected(QStringLiteral("UPDATE CY_OpenDisk SET isLock = 'y' "
                                                     "WHERE KTSN = ? AND isLock = 'n' "
                                                     "AND NOT EXISTS (SELECT 1 FROM CY_OpenDisk h "
                                                     "WHERE h.KTSN = ? AND h.isLock = 'y') "
                                                     "AND NOT EXISTS (SELECT 1 FROM CY_CheckOut c "
                                                     "WHERE c.KTSN = ? AND c.isAudit = 'y')"),
                                      {ktsn, ktsn, ktsn});
    // The lock was not taken, so the reasons are checked in order. A missing header is Gone. An
    // audited bill is reported as audited even if it is also locked. A header without a console
    // row is Gone. Only then is the bill taken as locked elsewhere.
    if (taken > 0)
        return ReCheckoutHold::Held;
    const auto r = db.row(QStringLiteral("SELECT isAudit FROM CY_CheckOut WHERE KTSN = ?"), {ktsn});
    if (!r)
        return ReCheckoutHold::Gone;
    if (r->value(0).toString().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0)
        return ReCheckoutHold::Audited;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE KTSN = ?"), {ktsn}).toInt() == 0)
        return ReCheckoutHold::Gone;
    return ReCheckoutHold::Locked;
}

bool isBillAudited(Db &db, const QString &cksn)
{
    // Checked by settlement number; any audited row with this CKSN counts.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE CKSN = ? AND isAudit = 'y'"), {cksn}).toInt()
           > 0;
}

} // namespace lumba::checkout
