/*
 * Builds the table that compares the business days of a range, and the memo text printed under the
 * takings reports. BuildCompareTable runs two grouped statements, one for hands and guests and one
 * for settled bills. It keys both by trimmed date, then walks every calendar day of the range, so
 * days without rows still appear with zeros. BuildFootMemo gathers lines in a fixed order: card
 * top-ups from the head-office store when one is given, ticket and coupon sales by amount and
 * count, then the counts taken back. It joins them with carriage returns, which TakingsPrint turns
 * into line breaks.
 */
#include "checkout/TakingsCommon.h"
#include "checkout/TakingsReports.h"
#include "core/Db.h"

#include <QHash>

namespace lumba::checkout {

using namespace takings;

namespace {

// The hands (COUNT of KTSN) and guests of one business date.
struct DayHands
{
    qint64 hands = 0;
    qint64 persons = 0;
};

// The turnover, discount, received money and bill count of one date's settled bills.
struct DayBills
{
    Money sum;
    Money discount;
    Money received;
    qint64 count = 0;
};

DayCompareRow AddDayRow(const QString &date, const DayHands &h, const DayBills &b)
{
    DayCompareRow r;
    r.OpenDate = date;
    r.OpenDiskCount = h.hands;
    r.PersonNumber = h.persons;
    r.CheckoutMoney = b.sum;
    r.AgioZsMoney = b.discount;
    r.RealMoney = b.received;
    r.CheckoutCount = b.count;
    // Averages are taken only over a positive divisor and are rounded to the cent. For example,
    // 100.00 received over 3 bills gives 33.33.
    r.BillAvgMoney = b.count > 0 ? moneyPerCount(b.received, b.count) : Money();
    r.PersonAvgMoney = h.persons > 0 ? moneyPerCount(b.received, h.persons) : Money();
    return r;
}

} // namespace

QList<DayCompareRow> BuildCompareTable(Db &store, const QDate &start, const QDate &end)
{
    QList<DayCompareRow> out;
    // An invalid date or an end before the start returns an empty list without querying.
    if (!start.isValid() || !end.isValid() || end < start)
        return out;
    // Both bounds are yyyy-MM-dd text and are compared with CheckoutDate as text, both ends
    // included.
    const QVariantList range{start.toString(QStringLiteral("yyyy-MM-dd")), end.toString(QStringLiteral("yyyy-MM-dd"))};
    QHash<QString, DayHands> hands;
    {
        QSqlQuery q = store.exec(QStringLiteral("SELECT CheckoutDate, COUNT(KTSN), SUM(PersonNum) FROM CY_OpenDisk "
                                                "WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND isCancel = 'n' "
                                                "AND isCheckout = 'y' GROUP BY CheckoutDate"),
                                 range);
        while (q.next()) {
            // The values are added rather than assigned, so two dates that become equal after
            // trimming are merged.
            DayHands &h = hands[q.value(0).toString().trimmed()];
            h.hands += q.value(1).toLongLong();
            h.persons += wholeAt(q.record(), 2);
        }
    }
    QHash<QString, DayBills> bills;
    {
        QSqlQuery q = store.exec(QStringLiteral("SELECT CheckoutDate, SUM(SumMoney), SUM(AgioZsSumMoney), "
                                                "SUM(COALESCE(RealMoney, 0) + COALESCE(DepositaMoney, 0)), COUNT(CKSN) "
                                                "FROM CY_CheckOut WHERE CheckoutDate >= ? AND CheckoutDate <= ? "
                                                "AND isCheckOut = 'y' GROUP BY CheckoutDate"),
                                 range);
        while (q.next()) {
            DayBills &b = bills[q.value(0).toString().trimmed()];
            b.sum += Money::fromVariant(q.value(1));
            b.discount += Money::fromVariant(q.value(2));
            b.received += Money::fromVariant(q.value(3));
            b.count += q.value(4).toLongLong();
        }
    }
    // The end day is included. hands.value and bills.value default-construct when a date has no
    // rows, which gives zero counts and empty amounts.
    for (QDate d = start; d <= end; d = d.addDays(1)) {
        const QString date = d.toString(QStringLiteral("yyyy-MM-dd"));
        out << AddDayRow(date, hands.value(date), bills.value(date));
    }
    return out;
}

QString BuildFootMemo(Db &store, Db *headOffice, const FootMemoRequest &request)
{
    // Nine spaces indent each item line under its heading.
    const QString indent(9, QLatin1Char(' '));
    QStringList lines{QStringLiteral("备注:")};
    const QVariantList range{request.start, request.end};

    // Top-ups are read only when a head-office store is given, and only for request.hotelId. With
    // leaveOutBackOffice, COALESCE keeps rows with a null shift name while the fixed shift name is
    // excluded.
    if (headOffice) {
        lines << QStringLiteral("卡类充值(以充值店为准):");
        QString sql = QStringLiteral("SELECT CardTypeID, CheckTypeName, SUM(COALESCE(CardValue, 0) - COALESCE(ZsCardValue, 0)), "
                                     "SUM(ZsCardValue) FROM HY_CardValueOpLog WHERE OpTypeFlag = 'CZ' "
                                     "AND CardTypeID IN ('IdCard', 'JiCiCard', 'ShiDuanCard') AND HotelID = ? "
                                     "AND CheckoutDate >= ? AND CheckoutDate <= ? ");
        if (request.leaveOutBackOffice)
            sql += QStringLiteral("AND COALESCE(BanCiName, '') <> '后台' ");
        sql += QStringLiteral("GROUP BY CardTypeID, CheckTypeName ORDER BY CardTypeID, CheckTypeName");
        struct TopUp
        {
            int kind;
            QString line;
        };
        QList<TopUp> topUps;
        QSqlQuery q = headOffice->exec(sql, {request.hotelId, request.start, request.end});
        while (q.next()) {
            const QString kind = matchKey(q.value(0).toString());
            const QString type = q.value(1).toString();
            // The kind is compared through matchKey. IdCard shows column 2 (CardValue less
            // ZsCardValue) and the other two kinds show column 3 (ZsCardValue). The IN filter
            // limits the else branch to ShiDuanCard.
            if (kind == QLatin1String("idcard"))
                topUps << TopUp{0, indent + QStringLiteral("(C)") + type + QStringLiteral(":") + moneyText(moneyAt(q.record(), 2))};
            else if (kind == QLatin1String("jicicard"))
                topUps << TopUp{1, indent + QStringLiteral("(J)") + type + QStringLiteral(":") + moneyText(moneyAt(q.record(), 3))};
            else
                topUps << TopUp{2, indent + QStringLiteral("(S)") + type + QStringLiteral(":") + moneyText(moneyAt(q.record(), 3))};
        }
        // The stable sort groups C, then J, then S lines while keeping the statement's order
        // within each group.
        std::stable_sort(topUps.begin(), topUps.end(), [](const TopUp &a, const TopUp &b) { return a.kind < b.kind; });
        for (const TopUp &t : std::as_const(topUps))
            lines << t.line;
    }

    // Ticket and coupon sales of the finance records. Audit dates may carry
    // a time: the range runs to the start of the day after the end.
    const QString dayAfter = QDate::fromString(request.end, QStringLiteral("yyyy-MM-dd")).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    // AuditDate may carry a time, so the range ends before midnight after the end day. If
    // request.end does not parse, the day-after text is empty and the bound falls back to
    // request.end itself, which that strict < then excludes.
    const QVariantList auditRange{request.start, dayAfter.isEmpty() ? request.end : dayAfter};
    const QString sales = QStringLiteral("FROM CW_InOutRec WHERE Status = 'y' AND InOutTypeID IN ('TaoPiao', 'TaoQuan') "
                                         "AND AuditDate >= ? AND AuditDate < ? ");
    {
        QStringList amounts;
        QSqlQuery q = store.exec(QStringLiteral("SELECT CheckTypeName, SUM(SumMoney) ") + sales
                                     + QStringLiteral("GROUP BY CheckTypeName ORDER BY CheckTypeName"),
                                 auditRange);
        while (q.next())
            amounts << indent + q.value(0).toString() + moneyText(moneyAt(q.record(), 1));
        // The sales amounts add a heading only when there are rows. The two count sections below
        // always print, with a zero line when empty.
        if (!amounts.isEmpty())
            lines << QStringLiteral("套票套券销售额:") << amounts;
    }
    {
        QStringList counts;
        QSqlQuery q = store.exec(QStringLiteral("SELECT ClientID, ClientName, SUM(ClientLinkValue) ") + sales
                                     + QStringLiteral("GROUP BY ClientID, ClientName ORDER BY ClientID, ClientName"),
                                 auditRange);
        while (q.next())
            counts << indent + q.value(1).toString() + QStringLiteral(":") + QString::number(wholeAt(q.record(), 2));
        if (counts.isEmpty())
            lines << QStringLiteral("套票套券销售张数:0");
        else
            lines << QStringLiteral("套票套券销售张数:") << counts;
    }
    {
        QStringList taken;
        // Counts taken back use CheckoutDate with both ends included, not the audit range.
        QSqlQuery q = store.exec(QStringLiteral("SELECT CheckTypeID, CheckTypeName, SUM(VipPage) FROM CY_CheckOutTpTq "
                                                "WHERE VipPage > 0 AND CheckoutDate >= ? AND CheckoutDate <= ? "
                                                "GROUP BY CheckTypeID, CheckTypeName ORDER BY CheckTypeID, CheckTypeName"),
                                 range);
        while (q.next())
            taken << indent + q.value(1).toString() + QStringLiteral(":") + QString::number(wholeAt(q.record(), 2));
        if (taken.isEmpty())
            lines << QStringLiteral("套票套券收回张数:0");
        else
            lines << QStringLiteral("套票套券收回张数:") << taken;
    }
    // Carriage returns separate the lines, and footForPage in TakingsPrint converts them.
    return lines.join(QLatin1Char('\r'));
}

} // namespace lumba::checkout
