/*
 * Builds the cashier's handover sheet for one business date, optionally narrowed to a shift and an
 * operator. BuildShiftHandover turns the request into a filter, then adds five parts to one
 * running total in turn: locker hire and coaching sales from the optional side provider, card
 * top-ups from the head office when it is connected, ticket and coupon sales, and the combined
 * takings of the settled bills. The total is formatted only after all five are added. The
 * per-payment rows are read last and only break down the bills' part, so they are not added again.
 * billSums and payments share billCondition, so both cover the same bills.
 */
#include "checkout/ShiftHandover.h"
#include "checkout/TakingsCommon.h"
#include "core/Db.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>

namespace lumba::checkout {

using takings::matchKey;
using takings::moneyAt;
using takings::moneyText;

namespace {

// Used both ways: a shift text equal to it means no shift filter, and an empty filter is printed
// as it on the sheet.
const QString kEveryone = QStringLiteral("全部");

// " AND <column> = ?" for each filter given, its value appended to params.
QString filterClause(const QString &shiftColumn, const QString &operatorColumn, const HandoverFilter &filter,
                     QVariantList &params)
{
    // Each clause and its value are appended in the same order, so the placeholders and params
    // stay aligned. The caller's own values must already be in params before this runs. With shift
    // "A" and no operator, the result is " AND <shiftColumn> = ?" and params gains "A".
    QString sql;
    if (!filter.shiftName.isEmpty()) {
        sql += QStringLiteral(" AND ") + shiftColumn + QStringLiteral(" = ?");
        params << filter.shiftName;
    }
    // An empty operatorColumn drops the operator filter even when an operator is given.
    if (!filter.operatorName.isEmpty() && !operatorColumn.isEmpty()) {
        sql += QStringLiteral(" AND ") + operatorColumn + QStringLiteral(" = ?");
        params << filter.operatorName;
    }
    return sql;
}

// The card top-ups of the day at this store, booked in a cashier shift:
// "(C)" stored value (the top-up without its bonus), "(J)" count and "(S)"
// time-period cards (the money paid), each by its payment type.
QString topUpEntries(Db &headOffice, const HandoverFilter &filter, const QString &hotelId, Money &total)
{
    // These two values fill the two placeholders that come before the appended filter clauses.
    QVariantList params{filter.date, hotelId};
    // Column 2 is the top-up less its bonus and column 3 is the ZsCardValue sum; the card kind
    // below picks one. Rows whose shift is '后台' are left out, but COALESCE keeps rows with no
    // shift name.
    const QString sql = QStringLiteral("SELECT CardTypeID, CheckTypeName, SUM(COALESCE(CardValue, 0) - COALESCE(ZsCardValue, 0)), "
                                       "SUM(COALESCE(ZsCardValue, 0)) FROM HY_CardValueOpLog "
                                       "WHERE CheckoutDate = ? AND OpTypeFlag = 'CZ' "
                                       "AND CardTypeID IN ('IdCard', 'JiCiCard', 'ShiDuanCard') "
                                       "AND COALESCE(BanCiName, '') <> '后台' AND HotelID = ?")
                        + filterClause(QStringLiteral("BanCiName"), QStringLiteral("Operator"), filter, params)
                        + QStringLiteral(" GROUP BY CardTypeID, CheckTypeName ORDER BY COALESCE(CardTypeID, ''), COALESCE(CheckTypeName, '')");
    // kind is the sort rank (0 for C, 1 for J, 2 for S), and text is the printed piece.
    struct Entry
    {
        int kind;
        QString text;
    };
    QList<Entry> entries;
    QSqlQuery q = headOffice.exec(sql, params);
    while (q.next()) {
        const QString kind = matchKey(q.value(0).toString());
        const QString type = q.value(1).toString();
        // The defaults are the (S) case, so any kind that matches neither key below is shown as
        // (S) with column 3.
        int order = 2;
        QString mark = QStringLiteral("(S)");
        Money amount = moneyAt(q.record(), 3);
        if (kind == QLatin1String("idcard")) {
            order = 0;
            mark = QStringLiteral("(C)");
            amount = moneyAt(q.record(), 2);
        } else if (kind == QLatin1String("jicicard")) {
            order = 1;
            mark = QStringLiteral("(J)");
        }
        total += amount;
        entries << Entry{order, mark + type + QStringLiteral(":") + moneyText(amount)};
    }
    // "0" means read but empty. An empty CardMoneyStr means the head office was not read at all.
    if (entries.isEmpty())
        return QStringLiteral("0");
    // The sort is stable, so within each rank the SQL order by payment type name survives.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.kind < b.kind; });
    QStringList texts;
    for (const Entry &e : std::as_const(entries))
        texts << e.text;
    return texts.join(QLatin1Char(' '));
}

// Ticket and coupon sales of the day by payment type. A sale counts when
// its finance record carries the module code of the catalogue settings.
// Audit dates may carry a time: the day runs to the start of the next.
QString ticketEntries(Db &store, const HandoverFilter &filter, Money &total)
{
    // A date that does not parse gives dayAfter equal to the date. Then "AuditDate >= d AND
    // AuditDate < d" matches nothing, and the part reads "0".
    const QDate day = QDate::fromString(filter.date, QStringLiteral("yyyy-MM-dd"));
    const QString dayAfter = day.isValid() ? day.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) : filter.date;
    QVariantList params{filter.date, dayAfter};
    // Here the shift filter is applied to Memo and the operator filter to Auditor. The module code
    // comes from the CY_config row with the lowest RowID.
    const QString sql = QStringLiteral("SELECT CheckTypeName, SUM(SumMoney) FROM CW_InOutRec "
                                       "WHERE InOutTypeID IN ('TaoPiao', 'TaoQuan') AND AuditDate >= ? AND AuditDate < ? "
                                       "AND Status = 'y' "
                                       "AND MokuanID = (SELECT MokuanID FROM CY_config ORDER BY RowID LIMIT 1)")
                        + filterClause(QStringLiteral("Memo"), QStringLiteral("Auditor"), filter, params)
                        + QStringLiteral(" GROUP BY CheckTypeName ORDER BY COALESCE(CheckTypeName, '')");
    QStringList texts;
    QSqlQuery q = store.exec(sql, params);
    while (q.next()) {
        const Money sum = moneyAt(q.record(), 1);
        total += sum;
        texts << q.value(0).toString() + QStringLiteral(":") + moneyText(sum);
    }
    return texts.isEmpty() ? QStringLiteral("0") : texts.join(QLatin1Char(' '));
}

// The settled bills of the day in the shift, by their cashier.
QString billCondition(const HandoverFilter &filter, QVariantList &params)
{
    // The date goes in before the filter values because its placeholder comes first in the
    // returned text.
    params << filter.date;
    return QStringLiteral("CheckoutDate = ? AND isCheckOut = 'y'")
           + filterClause(QStringLiteral("RiceMarketName"), QStringLiteral("Operator"), filter, params);
}

HandoverBillSums billSums(Db &store, const HandoverFilter &filter)
{
    QVariantList params;
    const QString where = billCondition(filter, params);
    // Column 9 wraps each part in COALESCE, so a bill with a null FeeMoney or DepositaMoney still
    // adds its other parts. The plain SUMs skip nulls.
    const auto r = store.row(QStringLiteral("SELECT COUNT(*), SUM(InGiftsMoney), SUM(OutGiftsMoney), SUM(InvoiceMoney), "
                                            "SUM(DepositaMoney), SUM(SumMoney), SUM(AgioZsSumMoney), SUM(WaiterFeeMoney), "
                                            "SUM(FeeMoney), "
                                            "SUM(COALESCE(FeeMoney, 0) + COALESCE(RealMoney, 0) + COALESCE(DepositaMoney, 0)) "
                                            "FROM CY_CheckOut WHERE ")
                                 + where,
                             params);
    HandoverBillSums s;
    // With no result row, every sum stays zero and the count stays 0.
    if (!r)
        return s;
    s.billCount = r->value(0).toInt();
    s.InGiftsMoney = moneyAt(*r, 1);
    s.OutGiftsMoney = moneyAt(*r, 2);
    s.InvoiceMoney = moneyAt(*r, 3);
    s.DepositaMoney = moneyAt(*r, 4);
    s.SumMoney = moneyAt(*r, 5);
    s.AgioZsSumMoney = moneyAt(*r, 6);
    s.WaiterFeeMoney = moneyAt(*r, 7);
    s.FeeMoney = moneyAt(*r, 8);
    s.RealMoney = moneyAt(*r, 9);
    return s;
}

// The payments of those bills booked on the same day and, when a shift is
// given, in that shift; one row per payment type name.
QList<HandoverPayment> payments(Db &store, const HandoverFilter &filter)
{
    QVariantList params{filter.date};
    // The LEFT JOIN keeps payments whose type is not in CW_CheckoutType, ranked as ShowOrder 0.
    // MIN picks one rank when a name groups several type IDs.
    QString sql = QStringLiteral("SELECT d.CheckTypeName, SUM(d.RealMoney), MIN(COALESCE(t.ShowOrder, 0)) "
                                 "FROM CY_CheckOutDetail d LEFT JOIN CW_CheckoutType t ON t.CheckTypeID = d.CheckTypeID "
                                 "WHERE d.CheckDate = ?");
    // The shift filter here applies to the payment's own shift, on top of the same filter on the
    // bills. The operator filter applies to the bills only.
    if (!filter.shiftName.isEmpty()) {
        sql += QStringLiteral(" AND d.RiceMarketName = ?");
        params << filter.shiftName;
    }
    // params now holds the detail's date and shift, and billCondition appends the bill date and
    // filters in the order of the subquery's placeholders.
    sql += QStringLiteral(" AND d.CKSN IN (SELECT CKSN FROM CY_CheckOut WHERE ") + billCondition(filter, params)
           + QStringLiteral(") GROUP BY d.CheckTypeName ORDER BY 3, COALESCE(d.CheckTypeName, '')");
    QList<HandoverPayment> out;
    QSqlQuery q = store.exec(sql, params);
    while (q.next())
        out << HandoverPayment{q.value(0).toString(), moneyAt(q.record(), 1)};
    return out;
}

} // namespace

// A blank shift trims to empty, so it yields no filter just like "全部".
HandoverFilter handoverFilter(const HandoverRequest &request)
{
    HandoverFilter f;
    f.date = request.date;
    f.operatorName = request.operatorText.trimmed();
    const QString shift = request.shiftText.trimmed();
    if (shift != kEveryone)
        f.shiftName = shift;
    return f;
}

ShiftHandover BuildShiftHandover(Db &store, Db *headOffice, HandoverSideTakings *side, const HandoverRequest &request)
{
    const HandoverFilter filter = handoverFilter(request);
    ShiftHandover s;
    s.RptDate = filter.date;
    s.RptOperator = filter.operatorName.isEmpty() ? kEveryone : filter.operatorName;
    s.RptTime = filter.shiftName.isEmpty() ? kEveryone : filter.shiftName;

    // With no provider both amounts are zero, but they are still formatted and added, so the sheet
    // shows "0.00".
    const Money cabinet = side ? side->lockerHire(store, filter) : Money();
    s.CabinetMoneyStr = moneyText(cabinet);
    s.total += cabinet;
    const Money teacher = side ? side->coachingSales(store, filter) : Money();
    s.TeacherStr = moneyText(teacher);
    s.total += teacher;

    // Without the head office, CardMoneyStr stays empty and topUpsRead stays false. The caller
    // uses these to tell the user.
    if (headOffice) {
        s.CardMoneyStr = topUpEntries(*headOffice, filter, request.hotelId, s.total);
        s.topUpsRead = true;
    }
    s.TaoPiaoQuanMoneyStr = ticketEntries(store, filter, s.total);

    s.DbTitle = billSums(store, filter);
    // This adds the bills' fee, received and deposit money (column 9). The per-payment rows read
    // next are not added again.
    s.total += s.DbTitle.RealMoney;
    s.SumMoneyStr = moneyText(s.total);
    s.DbDetail = payments(store, filter);
    return s;
}

} // namespace lumba::checkout
