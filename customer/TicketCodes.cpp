#include "customer/TicketCodes.h"

namespace lumba::customer {

QString TicketStatus::caption(const QString &status)
{
    const QString code = status.trimmed();
    if (code == ForSale)
        return QStringLiteral("待售");
    if (code == Sold)
        return QStringLiteral("已售");
    if (code == Used)
        return QStringLiteral("已用");
    if (code == Void)
        return QStringLiteral("作廢");
    return code;
}

const FamilyCodes &familyCodes(TicketFamily family)
{
    static const FamilyCodes tickets{TicketFamily::Ticket,
                                     TicketCouponKind::P1,
                                     TicketCouponKind::P2,
                                     TicketCouponKind::P3,
                                     QStringLiteral("TP_TaoPiao"),
                                     QStringLiteral("该先删除该类型下的套票!"),
                                     QStringLiteral("n")};
    static const FamilyCodes coupons{TicketFamily::Coupon,
                                     TicketCouponKind::Q1,
                                     TicketCouponKind::Q2,
                                     TicketCouponKind::Q3,
                                     QStringLiteral("Tq_TaoQuan"),
                                     QStringLiteral("该先删除该类型下的套券!"),
                                     QString()};
    return family == TicketFamily::Ticket ? tickets : coupons;
}

} // namespace lumba::customer
