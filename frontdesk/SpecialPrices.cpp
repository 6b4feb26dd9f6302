/*
 * Reads and writes the front desk's special prices in CY_PushItem through one RowTable column map.
 * Reading is limited to module "SN". newRow draws a fresh "TePrice" number for a picked item.
 * check turns the typed times into "HH:mm" before save either inserts the row or updates it by
 * TePriceLsh. remove deletes one row by its number.
 */
#include "frontdesk/SpecialPrices.h"
#include "core/BillNo.h"
#include "core/Db.h"
#include "frontdesk/ClockText.h"
#include "frontdesk/RowTable.h"

namespace lumba::frontdesk {

namespace {

// Built once on the first call and shared afterwards. The last list pairs isTransfer with "n",
// outside the row's own fields.
const RowTable<SpecialPriceRow> &table()
{
    using R = SpecialPriceRow;
    static const RowTable<R> t(QStringLiteral("CY_PushItem"),
                               {{QStringLiteral("TePriceLsh"), &R::TePriceLsh},
                                {QStringLiteral("MokuanID"), &R::MokuanID},
                                {QStringLiteral("ItemCode"), &R::ItemCode},
                                {QStringLiteral("ItemName"), &R::ItemName},
                                {QStringLiteral("ItemTypeFlg"), &R::ItemTypeFlg},
                                {QStringLiteral("UnitID"), &R::UnitID},
                                {QStringLiteral("Price"), &R::Price},
                                {QStringLiteral("JzPrice"), &R::JzPrice},
                                {QStringLiteral("isUse"), &R::isUse},
                                {QStringLiteral("Xq1"), &R::Xq1},
                                {QStringLiteral("Xq2"), &R::Xq2},
                                {QStringLiteral("Xq3"), &R::Xq3},
                                {QStringLiteral("Xq4"), &R::Xq4},
                                {QStringLiteral("Xq5"), &R::Xq5},
                                {QStringLiteral("Xq6"), &R::Xq6},
                                {QStringLiteral("Xq7"), &R::Xq7},
                                {QStringLiteral("StartTime"), &R::StartTime},
                                {QStringLiteral("EndTime"), &R::EndTime}},
                               {{QStringLiteral("isTransfer"), QStringLiteral("n")}});
    return t;
}

} // namespace

SpecialPrices::SpecialPrices(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

QList<SpecialPriceRow> SpecialPrices::rows()
{
    // Only module "SN" rows are read, ordered by number, so special prices of other modules in the
    // same table never appear here.
    return table().select(m_db, QStringLiteral("WHERE MokuanID = 'SN' ORDER BY TePriceLsh"));
}

SpecialPriceRow SpecialPrices::newRow(const QString &itemCode, const QString &itemName, const QString &itemKind,
                                      const QString &unitId)
{
    SpecialPriceRow r;
    // Each call asks GetBillNo for a new number, whether or not the row is later saved.
    r.TePriceLsh = GetBillNo(m_db, m_clock, QStringLiteral("TePrice"));
    r.ItemCode = itemCode;
    r.ItemName = itemName;
    r.ItemTypeFlg = itemKind;
    r.UnitID = unitId;
    return r;
}

Refusal SpecialPrices::check(SpecialPriceRow &row)
{
    const QString from = clockText(row.StartTime);
    const QString to = clockText(row.EndTime);
    // An empty result from clockText refuses the row. The row's fields are overwritten only when
    // both times pass, so a refused row keeps the text that was typed.
    if (from.isEmpty() || to.isEmpty())
        return {clockTextRefusal(), QStringLiteral("提示")};
    row.StartTime = from;
    row.EndTime = to;
    return {};
}

void SpecialPrices::save(const SpecialPriceRow &row, bool inserting)
{
    // An insert makes no existence check. An update that touches no row means the price was
    // deleted elsewhere, and that is raised as DbError rather than passed over.
    if (inserting)
        table().insert(m_db, row);
    else if (table().update(m_db, row, QStringLiteral("TePriceLsh"), row.TePriceLsh) == 0)
        throw DbError(QStringLiteral("CY_PushItem: the special price %1 no longer exists").arg(row.TePriceLsh));
}

void SpecialPrices::remove(const QString &tePriceLsh)
{
    // A number that matches no row is not an error.
    m_db.exec(QStringLiteral("DELETE FROM CY_PushItem WHERE TePriceLsh = ?"), {tePriceLsh});
}

} // namespace lumba::frontdesk
