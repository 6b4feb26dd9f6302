#pragma once

#include "core/Money.h"

#include <QString>

namespace lumba::checkout {

// One order line of a bill (CY_BuyDish) as checkout prices it: the columns
// the line sums and the timed pricing read, and nothing else. Quantities
// (Number, JiCiNumber, GiveNumber) and the rate AgioRate have four decimals
// like the amounts and are held in the same fixed-point type, so that every
// product of them is exact before its one rounding.
struct BillLine
{
    QString BuyItemLsh;
    QString Status; // the service state the front desk keeps ('1' while it runs)
    QString DishSN;
    QString DishTypeFlag; // NOR, SET, WAT or TIM
    Money Number;
    Money Price;
    Money GiveNumber;
    bool isGive = false;
    bool IsAgio = false;
    Money AgioRate = Money::fromYuan(1);
    Money AgioMoney;
    Money JiCiNumber;
    QString VipType; // JiCiCard, ShiDuanCard, coupon or ticket kinds, or empty
    Money WaiterPayMoney;
    bool isJiFen = false;
    bool isGifts = false;
    bool isServerMoney = false;
    Money FeeMoney;
    Money ChengBen;
    bool isCheckOut = false;
    // A timed line: its price mode, start and (once it has ended) end.
    QString isMulPrice;
    QString BuyDishDate;
    QString SvrStartTime;
    QString ParentBuyItemSN; // the end date on a timed line that has ended
    QString SvrEndTime;

    bool isTimed() const { return DishTypeFlag.compare(QLatin1String("TIM"), Qt::CaseInsensitive) == 0; }
};

} // namespace lumba::checkout
