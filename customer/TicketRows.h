#pragma once

#include "core/Money.h"
#include "customer/TicketCodes.h"

#include <QString>

namespace lumba::customer {

// A ticket or coupon type: a row of CW_CheckoutType whose IsSystem is one
// of the six kinds. A type drawn by "新增" and not saved yet is `isNew`.
struct TicketType
{
    QString CheckTypeID;
    QString CheckTypeName;
    QString IsSystem;
    Money SaleValue;
    Money CheckValue;
    QString isStop = QStringLiteral("n");
    bool isNew = false;
};

// An item a goods or goods-discount type pays for, in the list (IsSystem)
// it was bound in.
struct BoundItem
{
    QString CheckTypeID;
    QString IsSystem;
    QString BindItemID;
    QString BindItemName;
    QString BindItemTypeFlag; // NOR, WAT or SET
};

// One numbered ticket.
struct Ticket
{
    QString TaoPiaoID;
    QString CheckTypeID;
    QString Status;
    QString StartDateTime;
    QString EndDateTime;
    QString Operator;
    QString CreateDateTime;
};

// One movement of a coupon type's stock (Tq_TaoQuan): a registration
// ("DJ"), a sale ("XS"), coupons taken back ("JZ") or scrapped ("BF").
// A registration the dialog prepared and has not stored yet is `isNew`.
struct CouponMovement
{
    QString TaoQuanID;
    QString CheckTypeID;
    QString StartDateTime; // "yyyy-MM-dd"
    QString EndDateTime;
    qint64 Number = 0;
    QString OpMode;
    QString Operator;
    QString CreateDateTime;
    QString HotelID;
    QString Memo;
    bool isNew = false;
};

// The finance record of a ticket or coupon sale or refund, as the sale dialog shows
// and completes it and the ticket list lists it.
struct TicketSaleRecord
{
    QString BillID;
    Money SumMoney;
    qint64 ClientLinkValue = 0; // the number of tickets, negative after a refund total
    QString Operator;
    QString CreateDate; // "yyyy-MM-dd HH:mm"
    QString ClientID;   // the kind of the sold type
    QString ClientName; // type name ":" start "-" end
    QString KeMuID = kTicketSubjectId;
    QString KeMuName = kTicketSubjectName;
    QString ZhaiYaoID;
    QString ZhaiYaoName;
    QString AccountID;
    QString AccountName;
    QString CheckTypeID; // the payment type
    QString CheckTypeName;
    QString AuditDate; // the business date
    QString InOutMode;
    QString YSDH; // the sold type
};

} // namespace lumba::customer
