#pragma once

#include "core/Money.h"
#include "customer/TicketRows.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::customer {

// A payment of a settled bill with tickets or coupons (CY_CheckOutDetail).
struct TicketPaymentRow
{
    QString CKSN;
    QString CheckTypeName;
    qint64 VipPriorValue = 0; // the number of tickets or coupons
    Money RealMoney;
    QString KeyOperator;
    QString CheckDate; // the business date
    QString RiceMarketName;
};

// A ticket applied to a settled bill (CY_CheckOutTpTq).
struct TicketSettlementRow
{
    QString CKSN;
    QString CheckTypeName;
    QString VipID; // the ticket's number
    qint64 VipPage = 0;
    Money SumAgioValue;
    Money SumCheckValue;
    QString CheckoutDate;
    QString BanCiName;
    QString CreateDateTime;
    QString Operator;
};

// A search of the analyses: the dates (settlement or business date of a
// sale), the chosen type (empty: every type of the page's kinds) and, for
// the sales, the operator as typed.
struct TicketAnalysisFilter
{
    QDate from;
    QDate to;
    QString typeId;
    QString operatorName;
};

// The three analyses of tickets and coupons, each one statement with its
// values bound. Throw DbError.
class TicketAnalyses
{
public:
    explicit TicketAnalyses(Db &store) : m_db(store) {}

    // The types of all six kinds, coupons and tickets, by id.
    QList<TicketType> allTypes();

    // What settled bills paid with tickets and coupons: with a type, that
    // type's payments; without, those of the six kinds.
    QList<TicketPaymentRow> consumption(const TicketAnalysisFilter &filter);
    // The ticket and coupon sales: with a type, exactly that type's.
    QList<TicketSaleRecord> sales(const TicketAnalysisFilter &filter);
    // The tickets settled with their bills: with a type, that type's;
    // without, those of the three ticket kinds.
    QList<TicketSettlementRow> ticketSettlements(const TicketAnalysisFilter &filter);

private:
    Db &m_db;
};

} // namespace lumba::customer
