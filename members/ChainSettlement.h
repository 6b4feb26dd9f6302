#pragma once

#include "core/Money.h"
#include "core/reports/ReportData.h"
#include "members/HeadOfficeDb.h"

#include <QList>
#include <QString>

namespace lumba::members {

// One line of the chain-store settlement: what the stored-value cards of
// one store did in another on one business day.
struct SettlementRow
{
    QString HotelID;   // the other store
    QString HotelName; // left empty
    QString CurrDate;  // the business date
    int PersonTimes = 0; // 100 this store settles with the others, 1000 the others with this store
    Money ChongZhiValue; // recharge money received: value less bonus of the CZ rows
    Money XiaoFeiValue;  // consumption: the XF rows' value, sign turned
    Money JiFenValue;
    Money CzZsCardValue; // the recharges' bonus
    Money FaCardValue;
    QString Memo;

    // 5 % of the consumption, and what the line settles: recharge less
    // consumption plus commission.
    Money commission() const;
    Money settlement() const;
};

// The two reports of a range of business days, for the store H:
// `benDian` the operations made in H on cards issued by other stores (per
// issuing store and day), `qiTaDian` the operations made in other stores
// on cards issued by H (per store where they were made and day); each by
// store, then day. A store-day of other operations only (points, entries)
// has a line of zeros.
struct ChainSettlement
{
    QList<SettlementRow> benDian;
    QList<SettlementRow> qiTaDian;
};

inline constexpr int kSettlementThisStore = 100;
inline constexpr int kSettlementOtherStores = 1000;

// One grouped statement on the head office's card-value log, whatever the
// number of cards, days or stores; nothing is written, so builds of several
// workstations at once never meet. Dates as yyyy-MM-dd. Throws DbError.
ChainSettlement BuildSettlement(const HeadOfficeDb &ho, const QString &hotelId, const QString &start, const QString &end);

// The report of one side: the variable "RptRightStr" (the chosen dates) in
// head, and the lines as the dataset "RptHead" (this store's side) or
// "RptDetail" (the other stores'), each store's lines headed by a group
// line and closed by its subtotal, the whole closed by the total; every
// line carries the columns above, "YongJin" and "JieSuan", and one of the
// marks "IsGroup", "IsDay", "IsSubtotal", "IsTotal" ("y").
ReportData settlementReport(const QList<SettlementRow> &rows, bool thisStoreSide, const QString &start,
                            const QString &end);

} // namespace lumba::members
