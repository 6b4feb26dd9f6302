#pragma once

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::stock {

// A supplier's price list ("供应商货品变价单"): the prices agreed with the
// supplier for the days from StartDate to EndDate, both included.
struct ProviderPriceRow
{
    QString BillID, ProviderID, ProviderName, StartDate, EndDate, BzOperator, YsBillID, HotelID, HotelName, CreateDate,
        CreateTime, Operator, memo;
    bool stored = false; // the header is in the database
};

// A goods item on a price list: the price per stock unit (InUnitID) and
// the least quantity bought at it.
struct ProviderPriceLine
{
    QString OpLsh, BillID, GoodsID, GoodsName, GoodsTypeID, InUnitID;
    Money InPrice, LowInNumber;
};

// The supplier price lists: the headers valid on a day, a new list with
// its number, the checks and the store of a header, its lines one by one,
// and the delete of a list with its lines.
class ProviderPrices
{
public:
    ProviderPrices(Db &db, const OperatorSession &session, const Clock &clock);

    // The lists valid on the day, in the order they were numbered.
    QList<ProviderPriceRow> validOn(const QDate &day) const;
    // A new list of the operator's store: its number taken now (a list
    // abandoned before it is stored uses up its number), today to today + 30.
    ProviderPriceRow newList() const;
    // The save's first refusal, empty when the header may be stored.
    static QString saveCheck(const ProviderPriceRow &header);
    // Stores the header's own columns, adding it when it is new; false when
    // a stored list is no longer there (deleted on another workstation).
    bool storeHeader(ProviderPriceRow &header);

    // The list's lines in their order.
    QList<ProviderPriceLine> lines(const QString &billId) const;
    // Adds the goods to the list at price 0 with its stock unit; none when
    // the goods does not exist.
    std::optional<ProviderPriceLine> addLine(const QString &billId, const QString &goodsId);
    // Stores a line's price and least quantity.
    void storeLine(const ProviderPriceLine &line);
    void removeLine(const QString &opLsh);
    // Removes the list and its lines together; false when it was not there.
    bool deleteList(const QString &billId);

private:
    Db &m_db;
    const OperatorSession &m_session;
    const Clock &m_clock;
};

} // namespace lumba::stock
