/*
 * Maps stored ticket status and coupon movement codes to grid captions, and gives the fixed codes
 * of each family. Status codes are only trimmed, while movement codes are also upper-cased before
 * comparing, so "dj" reads as registered.
 */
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
    // An unknown status is shown as its trimmed code.
    return code;
}

QString CouponOpMode::caption(const QString &mode)
{
    const QString code = mode.trimmed().toUpper();
    if (code == Registered)
        return QStringLiteral("正常");
    if (code == TakenBack)
        return QStringLiteral("收回");
    if (code == Scrapped)
        return QStringLiteral("报废");
    if (code == Sold)
        return QStringLiteral("销售");
    // An unknown mode keeps its own case, trimmed, rather than the upper-cased form.
    return mode.trimmed();
}

bool CouponOpMode::isEditable(const QString &mode)
{
    const QString code = mode.trimmed().toUpper();
    // Taken-back and sold movements are never editable, whatever their case.
    return code == Registered || code == Scrapped;
}

const FamilyCodes &familyCodes(TicketFamily family)
{
    // Both sets are built once, on the first call, and the returned reference stays valid for the
    // whole run. The field order must follow FamilyCodes.
    static const FamilyCodes tickets{TicketFamily::Ticket,
                                     TicketCouponKind::P1,
                                     TicketCouponKind::P2,
                                     TicketCouponKind::P3,
                                     QStringLiteral("TP_TaoPiao"),
                                     QStringLiteral("该先删除该类型下的套票!"),
                                     QStringLiteral("n"),
                                     QStringLiteral("套票"),
                                     kTicketSaleType,
                                     kTicketSaleTypeName};
    static const FamilyCodes coupons{TicketFamily::Coupon,
                                     TicketCouponKind::Q1,
                                     TicketCouponKind::Q2,
                                     TicketCouponKind::Q3,
                                     QStringLiteral("Tq_TaoQuan"),
                                     QStringLiteral("该先删除该类型下的套券!"),
                                     QString(),
                                     QStringLiteral("套券"),
                                     kCouponSaleType,
                                     kCouponSaleTypeName};
    // Any value other than Ticket gives the coupon codes.
    return family == TicketFamily::Ticket ? tickets : coupons;
}

} // namespace lumba::customer
