/*
 * Turns the item-sales and commission rows into report data for their print templates: a head
 * record carrying the date range, and detail records listed under "RptHead". Both reports pass
 * their rows to groupedRecords, which cuts runs of neighbouring rows with an equal key into
 * groups, sums the chosen amounts over each group and stamps every row with GroupFirst, GroupLast
 * and those sums. Groups are found only among adjacent rows, so the rows must already be ordered
 * by the grouping key, as the builders in ItemSalesReports order them.
 */
#include "checkout/ItemSalesPrint.h"
#include "dispatch/ReportRecords.h"

#include <functional>

namespace lumba::checkout {

using dispatch::PrintRecord;

namespace {

// Rows that follow one another with the same key make a group: each row
// learns whether it opens or closes its group and carries the group's sums
// (one per amount the caller reads from the row).
template <typename Row>
QList<QSqlRecord> groupedRecords(const QList<Row> &rows, const std::function<QString(const Row &)> &key,
                                 const QList<std::pair<QString, std::function<Money(const Row &)>>> &sums,
                                 const std::function<PrintRecord(const Row &)> &columns)
{
    QList<QSqlRecord> out;
    int first = 0;
    while (first < rows.size()) {
        int last = first;
        // Each following row is compared with the group's first row, so a key that comes back
        // after a different one opens a new group: keys A, A, B, A give the groups [0,1], [2] and
        // [3].
        while (last + 1 < rows.size() && key(rows.at(last + 1)) == key(rows.at(first)))
            ++last;
        // One total per entry of sums, indexed the same way, so sums.at(s).first later names
        // totals.at(s).
        QList<Money> totals(sums.size());
        for (int i = first; i <= last; ++i)
            for (int s = 0; s < sums.size(); ++s)
                totals[s] += sums.at(s).second(rows.at(i));
        // A second pass over the group, because the totals are complete only after every row of
        // the group has been added; this lets the first row carry them as well as the last.
        for (int i = first; i <= last; ++i) {
            PrintRecord rec = columns(rows.at(i));
            // Both flags come from the same index, so a group of one row is marked as both first
            // and last.
            rec.text(QStringLiteral("GroupFirst"), printFlag(i == first)).text(QStringLiteral("GroupLast"), printFlag(i == last));
            for (int s = 0; s < sums.size(); ++s)
                rec.number(sums.at(s).first, totals.at(s));
            out << rec;
        }
        // The next group starts right after this one's last row, so each row belongs to exactly
        // one group.
        first = last + 1;
    }
    return out;
}

} // namespace

ReportData itemSalesReport(const QList<ItemSalesRow> &rows, bool bySubject, const QString &start, const QString &end)
{
    ReportData data;
    // The template follows the grouping, and the same flag chooses the key and the group column
    // below, so the three stay consistent.
    data.templateName = bySubject ? kItemSalesBySubjectTemplate : kItemSalesByCategoryTemplate;
    data.detailName = QStringLiteral("RptHead");
    data.head = {PrintRecord().text(QStringLiteral("RptLeftStr"),
                                    QStringLiteral("日期:") + start + QStringLiteral(" 至 ") + end)};
    using Sum = std::pair<QString, std::function<Money(const ItemSalesRow &)>>;
    const QList<Sum> sums{
        {QStringLiteral("GroupNumber"), [](const ItemSalesRow &r) { return r.SumNumber; }},
        {QStringLiteral("GroupTotalMoney"), [](const ItemSalesRow &r) { return r.TotalMoney; }},
        {QStringLiteral("GroupGiveMoney"), [](const ItemSalesRow &r) { return r.GiveMoney; }},
        {QStringLiteral("GroupAgioMoney"), [](const ItemSalesRow &r) { return r.AgioMoney; }},
        {QStringLiteral("GroupCostMoney"), [](const ItemSalesRow &r) { return r.CostMoney; }},
        {QStringLiteral("GroupRealMoney"), [](const ItemSalesRow &r) { return r.RealMoney; }},
    };
    // The grouping key is the same field that the row writes as its group column, either the
    // subject or the category.
    data.detail = groupedRecords<ItemSalesRow>(
        rows, [bySubject](const ItemSalesRow &r) { return bySubject ? r.KeMuName : r.DishTypeName; }, sums,
        [bySubject](const ItemSalesRow &r) {
            PrintRecord rec;
            rec.text(bySubject ? QStringLiteral("KeMuName") : QStringLiteral("DishTypeName"),
                     bySubject ? r.KeMuName : r.DishTypeName)
                .text(QStringLiteral("DishSN"), r.DishSN)
                .text(QStringLiteral("DishName"), r.DishName)
                .text(QStringLiteral("UnitID"), r.UnitID)
                .number(QStringLiteral("SumNumber"), r.SumNumber)
                .number(QStringLiteral("TotalMoney"), r.TotalMoney)
                .number(QStringLiteral("GiveMoney"), r.GiveMoney)
                .number(QStringLiteral("AgioMoney"), r.AgioMoney);
            // The CostMoney column is written only by subject, but GroupCostMoney is set on every
            // row; rows built by category leave CostMoney unset, so their group cost is the
            // default Money.
            if (bySubject)
                rec.number(QStringLiteral("CostMoney"), r.CostMoney);
            rec.number(QStringLiteral("RealMoney"), r.RealMoney);
            return rec;
        });
    return data;
}

ReportData commissionStatisticsReport(const QList<CommissionStatisticsRow> &rows, const QString &start,
                                      const QString &end)
{
    ReportData data;
    data.templateName = kCommissionTemplate;
    data.detailName = QStringLiteral("RptHead");
    // This head uses RptRightStr, and the separator text between the dates has no blanks, unlike
    // the head in itemSalesReport.
    data.head = {PrintRecord().text(QStringLiteral("RptRightStr"),
                                    QStringLiteral("日期:") + start + QStringLiteral("至") + end)};
    using Sum = std::pair<QString, std::function<Money(const CommissionStatisticsRow &)>>;
    const QList<Sum> sums{
        {QStringLiteral("GroupNumber"), [](const CommissionStatisticsRow &r) { return r.SumNumber; }},
        {QStringLiteral("GroupRealMoney"), [](const CommissionStatisticsRow &r) { return r.SumRealMoney; }},
        {QStringLiteral("GroupSaleTcMoney"), [](const CommissionStatisticsRow &r) { return r.SumSaleTcMoney; }},
    };
    // The code and the name are joined by a control character, so two sellers who share a code but
    // differ in name form separate groups, and "AB" + "C" cannot match "A" + "BC".
    data.detail = groupedRecords<CommissionStatisticsRow>(
        rows, [](const CommissionStatisticsRow &r) { return r.SalerCode + QChar(0x1f) + r.SalerName; }, sums,
        [](const CommissionStatisticsRow &r) {
            return PrintRecord()
                .text(QStringLiteral("SalerCode"), r.SalerCode)
                .text(QStringLiteral("SalerName"), r.SalerName)
                .text(QStringLiteral("DishSN"), r.DishSN)
                .text(QStringLiteral("DishName"), r.DishName)
                .text(QStringLiteral("UnitID"), r.UnitID)
                .number(QStringLiteral("SumNumber"), r.SumNumber)
                .number(QStringLiteral("SumRealMoney"), r.SumRealMoney)
                .number(QStringLiteral("SumSaleTcMoney"), r.SumSaleTcMoney);
        });
    return data;
}

} // namespace lumba::checkout
