#pragma once

#include "core/Money.h"
#include "members/HeadOfficeDb.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumba {
class Db;
}

namespace lumba::members {

// The card filter of the consumption analysis, on the payment row's kind.
enum class ConsumptionCards { All, StoredValue, OnAccount, CountOrPeriod };
// "所有", "充值卡", "挂帐客户", "计次时段卡", in that order.
QStringList consumptionCardsCaptions();
// The payment kinds (VipType) of a choice.
QStringList consumptionVipTypes(ConsumptionCards cards);

struct ConsumptionFilter
{
    QString card; // a card's chip or face number, a client's account number; empty: all
    QString from; // business dates, yyyy-MM-dd
    QString to;
    ConsumptionCards cards = ConsumptionCards::All;
};

// A payment of a settled bill made with a card or on account, with the
// card's face number and holder (for a client, the account number and
// the client's name), and the bill's number and workstation.
struct ConsumptionRow
{
    QString CKSN;
    QString CheckTypeID;
    QString CheckTypeName;
    Money RealMoney;
    Money BillJiFen;
    QString KeyOperator;
    QString VipType;
    QString VipID;
    QString CheckDate;
    QString CheckoutTime;
    QString RiceMarketName;
    QString AttachVipID;
    QString CardFaceID;
    QString ClientName;
    QString KTSN;       // the bill's; empty when the bill is not found
    QString CurPosName; // the bill's workstation
};

// The payments of the filter: read on the store connection, their cards
// and clients on the head office (by chip number, and on-account payments
// by the client's account number), joined here, so that it holds when the
// head office is a database of its own. A payment whose card or client the
// head office does not know is left out. By business date, time and bill.
// The statements do not grow with the payments: one on the store, and on
// the head office one for the cards and one for the clients per 500 of
// them. Throws DbError.
QList<ConsumptionRow> loadConsumption(Db &store, const HeadOfficeDb &ho, const ConsumptionFilter &filter);

// A settled item of a bill, as the analysis shows it.
struct ConsumptionItem
{
    QString isGive;
    QString DishSN;
    QString DishName;
    QString UnitID;
    Money Number;
    Money Price;
    QString RoomDetailName;
    QString WaiterName;
    QString SvrStartTime;
    QString SvrEndTime;
    QString SalerName;
    QString BuyDishDate;
    QString BuyDishTime;
    QString Operator;
};

// The bill's settled lines that are neither cancelled nor parts of a set,
// in their order; none for an empty bill number. Throws DbError.
QList<ConsumptionItem> loadConsumptionItems(Db &store, const QString &ktsn);

} // namespace lumba::members
