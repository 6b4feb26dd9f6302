#pragma once

#include <QString>
#include <QStringList>

namespace lumba::customer {

// The kinds of ticket and coupon types: the value of CW_CheckoutType.IsSystem.
namespace TicketCouponKind {
inline const QString P1 = QStringLiteral("P1"); // cash ticket
inline const QString P2 = QStringLiteral("P2"); // goods ticket
inline const QString P3 = QStringLiteral("P3"); // goods-discount ticket
inline const QString Q1 = QStringLiteral("Q1"); // cash coupon
inline const QString Q2 = QStringLiteral("Q2"); // goods coupon
inline const QString Q3 = QStringLiteral("Q3"); // goods-discount coupon
} // namespace TicketCouponKind

// TP_TaoPiao.Status.
namespace TicketStatus {
inline const QString ForSale = QStringLiteral("0");
inline const QString Sold = QStringLiteral("1");
inline const QString Used = QStringLiteral("2");
inline const QString Void = QStringLiteral("3");
// The grid's caption of a status: "待售", "已售", "已用", "作廢"; the code itself otherwise.
QString caption(const QString &status);
} // namespace TicketStatus

// CouponOpMode, Tq_TaoQuan.OpMode: registered and taken back add to the
// stock of a coupon type, sold and scrapped take from it.
namespace CouponOpMode {
inline const QString Registered = QStringLiteral("DJ");
inline const QString TakenBack = QStringLiteral("JZ");
inline const QString Scrapped = QStringLiteral("BF");
inline const QString Sold = QStringLiteral("XS");
// The grid's caption of a mode: "正常", "收回", "报废", "销售"; the code itself otherwise.
QString caption(const QString &mode);
// Registered and scrapped movements are the ones the coupon list lets the
// manager change or delete.
bool isEditable(const QString &mode);
} // namespace CouponOpMode

// The finance records of the sales: their income type and default subject.
inline const QString kTicketSaleType = QStringLiteral("TaoPiao");
inline const QString kTicketSaleTypeName = QStringLiteral("套票销售");
inline const QString kCouponSaleType = QStringLiteral("TaoQuan");
inline const QString kCouponSaleTypeName = QStringLiteral("套券销售");
inline const QString kTicketSubjectId = QStringLiteral("00010030");
inline const QString kTicketSubjectName = QStringLiteral("套票套券销售");

// Tickets and coupons keep their types side by side in CW_CheckoutType
// and share one window for them; what differs between the two families.
enum class TicketFamily { Ticket, Coupon };

struct FamilyCodes
{
    TicketFamily family;
    QString cash;          // the kind of a new type: "P1" / "Q1"
    QString goods;         // "P2" / "Q2": the goods list, and the kind whose value is forced to 0
    QString discount;      // "P3" / "Q3": the goods-discount list
    QString pieces;        // the table of the pieces that keep a type in use: TP_TaoPiao / Tq_TaoQuan
    QString stillInUse;    // "该先删除该类型下的套票!" / "该先删除该类型下的套券!"
    QString newBackupFlag; // isBackup of a new type: "n" for tickets, empty for coupons
    QString word;          // "套票" / "套券", in the lists' captions and print titles
    QString saleType;      // InOutTypeID of the sales' finance records: "TaoPiao" / "TaoQuan"
    QString saleTypeName;  // "套票销售" / "套券销售"
    QStringList kinds() const { return {cash, goods, discount}; }
};
const FamilyCodes &familyCodes(TicketFamily family);

} // namespace lumba::customer
