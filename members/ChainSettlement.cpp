/*
 * Settles stored-value cards between one store and the rest of the chain. One grouped read over
 * the period's log rows splits them into two sides: other stores' cards used here, and this
 * store's cards used elsewhere. Each side gets one row per other store and date. settlementReport
 * turns one side into print records: a header line for each store, its day lines and a subtotal,
 * then a grand total. Commission and settlement are derived per row from recharge and consumption.
 */
#include "members/ChainSettlement.h"

#include "core/Db.h"
#include "core/reports/PrintRecord.h"

#include <QSqlQuery>

namespace lumba::members {

namespace {

// The commission on consumption, 5 %.
const Money kCommissionRate = Money::fromRaw(Money::Scale / 20);

// Both sides in one pass over the range's stored-value rows: the cards of
// other stores used here (by issuing store), and this store's cards used
// elsewhere (by the store where they were used).
ChainSettlement readBothSides(const HeadOfficeDb &ho, const QString &hotelId, const QString &start, const QString &end)
{
    // The first column marks the side: rows made here for another store's card get
    // kSettlementThisStore, and this store's cards used elsewhere get kSettlementOtherStores. The
    // second column is the other store: the issuer in the first case, the store of use in the
    // second. The recharge sum is net of bonus, and the bonus is summed on its own.
    const QString sql =
        QStringLiteral("SELECT CASE WHEN HotelID = ? THEN %1 ELSE %2 END, CASE WHEN HotelID = ? THEN FkHotelID ELSE HotelID END, "
                       "CheckoutDate, "
                       "SUM(CASE WHEN OpTypeFlag = 'CZ' THEN COALESCE(CardValue, 0) - COALESCE(ZsCardValue, 0) ELSE 0 END), "
                       "SUM(CASE WHEN OpTypeFlag = 'XF' THEN COALESCE(CardValue, 0) ELSE 0 END), "
                       "SUM(CASE WHEN OpTypeFlag = 'CZ' THEN COALESCE(ZsCardValue, 0) ELSE 0 END) "
                       "FROM %3 WHERE CardTypeID = ? AND CheckoutDate >= ? AND CheckoutDate <= ? "
                       "AND ((HotelID = ? AND FkHotelID <> ?) OR (FkHotelID = ? AND HotelID <> ?)) "
                       "GROUP BY 1, 2, 3 ORDER BY 1, 2, 3")
            .arg(kSettlementThisStore)
            .arg(kSettlementOtherStores)
            .arg(ho.table(QStringLiteral("HY_CardValueOpLog")));
    ChainSettlement out;
    // The bindings follow the placeholders: this store twice for the two CASEs, the kind, both
    // dates, then this store four times for the WHERE.
    QSqlQuery q = ho.db.exec(sql, {hotelId, hotelId, QStringLiteral("IdCard"), start, end, hotelId, hotelId, hotelId, hotelId});
    while (q.next()) {
        SettlementRow r;
        r.PersonTimes = q.value(0).toInt();
        r.HotelID = q.value(1).toString();
        r.CurrDate = q.value(2).toString();
        r.ChongZhiValue = Money::fromVariant(q.value(3));
        // XF rows are summed negative and stored positive here, so consumption of 200 reads 200.
        r.XiaoFeiValue = -Money::fromVariant(q.value(4));
        r.CzZsCardValue = Money::fromVariant(q.value(5));
        (r.PersonTimes == kSettlementThisStore ? out.benDian : out.qiTaDian) << r;
    }
    return out;
}

struct SettlementSums
{
    Money recharge, bonus, consumption, commission, settlement, points, issued;
    // Commission and settlement are worked out per row and then summed, so a total's commission is
    // the sum of its rows' commissions.
    void add(const SettlementRow &r)
    {
        recharge += r.ChongZhiValue;
        bonus += r.CzZsCardValue;
        consumption += r.XiaoFeiValue;
        commission += r.commission();
        settlement += r.settlement();
        points += r.JiFenValue;
        issued += r.FaCardValue;
    }
};

// The mark decides which one of the four flag columns reads "y"; the other three stay empty.
QSqlRecord line(const QString &mark, const QString &hotelId, const QString &hotelName, const QString &date,
                int personTimes, const SettlementSums &s, const QString &memo)
{
    return PrintRecord()
        .text(QStringLiteral("HotelID"), hotelId)
        .text(QStringLiteral("HotelName"), hotelName)
        .text(QStringLiteral("CurrDate"), date)
        .number(QStringLiteral("PersonTimes"), double(personTimes))
        .number(QStringLiteral("ChongZhiValue"), s.recharge)
        .number(QStringLiteral("CzZsCardValue"), s.bonus)
        .number(QStringLiteral("XiaoFeiValue"), s.consumption)
        .number(QStringLiteral("YongJin"), s.commission)
        .number(QStringLiteral("JieSuan"), s.settlement)
        .number(QStringLiteral("JiFenValue"), s.points)
        .number(QStringLiteral("FaCardValue"), s.issued)
        .text(QStringLiteral("Memo"), memo)
        .text(QStringLiteral("isTransfer"), QStringLiteral("n"))
        .text(QStringLiteral("isBackup"), QStringLiteral("n"))
        .text(QStringLiteral("IsGroup"), mark == QLatin1String("IsGroup") ? QStringLiteral("y") : QString())
        .text(QStringLiteral("IsDay"), mark == QLatin1String("IsDay") ? QStringLiteral("y") : QString())
        .text(QStringLiteral("IsSubtotal"), mark == QLatin1String("IsSubtotal") ? QStringLiteral("y") : QString())
        .text(QStringLiteral("IsTotal"), mark == QLatin1String("IsTotal") ? QStringLiteral("y") : QString());
}

} // namespace

Money SettlementRow::commission() const
{
    // For example, consumption of 200 gives a commission of 10.
    return XiaoFeiValue.times(kCommissionRate);
}

Money SettlementRow::settlement() const
{
    // A recharge of 900 with consumption of 200 settles at 900 - 200 + 10 = 710.
    return ChongZhiValue - XiaoFeiValue + commission();
}

ChainSettlement BuildSettlement(const HeadOfficeDb &ho, const QString &hotelId, const QString &start, const QString &end)
{
    return readBothSides(ho, hotelId, start, end);
}

ReportData settlementReport(const QList<SettlementRow> &rows, bool thisStoreSide, const QString &start,
                            const QString &end)
{
    ReportData data;
    // Each side has its own template and detail band name.
    data.templateName = thisStoreSide ? QStringLiteral("Member/MemberLsdBenDian") : QStringLiteral("Member/MemberLsdQiTaDian");
    data.detailName = thisStoreSide ? QStringLiteral("RptHead") : QStringLiteral("RptDetail");
    data.head = {PrintRecord().text(QStringLiteral("RptRightStr"), QStringLiteral("日期:") + start + QStringLiteral(" 至 ") + end)};
    const int personTimes = thisStoreSide ? kSettlementThisStore : kSettlementOtherStores;
    SettlementSums total;
    // Groups are runs of consecutive rows with the same store, compared without case, so rows must
    // come ordered by store, as readBothSides orders them. A store split across two runs gets two
    // groups. Header lines carry zero sums and the side's marker, while day lines carry the row's
    // own marker and memo.
    for (int i = 0; i < rows.size();) {
        const SettlementRow &first = rows.at(i);
        data.detail << line(QStringLiteral("IsGroup"), first.HotelID, first.HotelName, QString(), personTimes, SettlementSums(), QString());
        SettlementSums group;
        for (; i < rows.size() && rows.at(i).HotelID.compare(first.HotelID, Qt::CaseInsensitive) == 0; ++i) {
            const SettlementRow &r = rows.at(i);
            SettlementSums one;
            one.add(r);
            group.add(r);
            total.add(r);
            data.detail << line(QStringLiteral("IsDay"), r.HotelID, r.HotelName, r.CurrDate, r.PersonTimes, one, r.Memo);
        }
        data.detail << line(QStringLiteral("IsSubtotal"), first.HotelID, first.HotelName, QString(), personTimes, group, QString());
    }
    // An empty side produces only the head, with no total line.
    if (!rows.isEmpty())
        data.detail << line(QStringLiteral("IsTotal"), QString(), QString(), QString(), personTimes, total, QString());
    return data;
}

} // namespace lumba::members
