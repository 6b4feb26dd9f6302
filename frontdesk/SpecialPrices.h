#pragma once

#include "core/Money.h"
#include "frontdesk/ServiceItems.h"

#include <QList>
#include <QString>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// A special price (CY_PushItem): the item's price on the ticked weekdays
// (Xq1 Sunday ... Xq7 Saturday) from StartTime up to EndTime ("HH:mm").
struct SpecialPriceRow
{
    QString TePriceLsh;
    QString MokuanID = QStringLiteral("SN");
    QString ItemCode;
    QString ItemName;
    QString ItemTypeFlg;
    QString UnitID;
    Money Price;
    Money JzPrice;
    bool isUse = true;
    bool Xq1 = false, Xq2 = false, Xq3 = false, Xq4 = false, Xq5 = false, Xq6 = true, Xq7 = true;
    QString StartTime = QStringLiteral("00:00");
    QString EndTime = QStringLiteral("23:59");
};

// The special prices of the front desk (module "SN").
class SpecialPrices
{
public:
    SpecialPrices(Db &db, const Clock &clock);

    QList<SpecialPriceRow> rows();
    // A new row for the picked item: a new "TePrice" number, in use on
    // Friday and Saturday all day, price 0.
    SpecialPriceRow newRow(const QString &itemCode, const QString &itemName, const QString &itemKind,
                           const QString &unitId);
    // The times must be times of day; they are written back as "HH:mm".
    static Refusal check(SpecialPriceRow &row);
    void save(const SpecialPriceRow &row, bool inserting);
    void remove(const QString &tePriceLsh);

private:
    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::frontdesk
