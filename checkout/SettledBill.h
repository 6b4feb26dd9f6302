#pragma once

#include "core/Money.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::checkout {

// The settled-bill records of the store database, as typed rows. Flags are
// "y" and "n", dates "yyyy-MM-dd" and times "HH:mm" texts; amounts are
// Money, counts, points and rates double.

// Payment-type identifiers with a fixed meaning at checkout (CheckTypeID).
namespace PayType {
inline const QString Cash = QStringLiteral("XianJin");
inline const QString StoredValueCard = QStringLiteral("IdCard");
inline const QString GiftCard = QStringLiteral("GiveCard");
inline const QString OnAccount = QStringLiteral("GuaZhang");
inline const QString PointsCard = QStringLiteral("JiFenCard");
inline const QString CountCard = QStringLiteral("JiCiCard");
inline const QString PeriodCard = QStringLiteral("ShiDuanCard");
inline const QString DiscountCard = QStringLiteral("YhkCard");
inline const QString SignedBill = QStringLiteral("QianDan");
inline const QString WalkedOut = QStringLiteral("PaoDan");
inline const QString ManagersMeal = QStringLiteral("JinLiCan");
inline const QString RoomAccount = QStringLiteral("KFCheck");
inline const QString SubCard = QStringLiteral("FuCard");
} // namespace PayType

// CY_CheckOut: one row per bill, keyed by the settlement number CKSN (equal
// to KTSN until the first settlement numbers the bill).
struct CheckoutHeader
{
    QString CKSN, KTSN, CheckLsh, HotelID, MokuanID, OpenDeskTime, OpenRoomer;
    double PersonNumber = 0;
    QString DiningRoomSN, RoomDetailSN, RoomDetailName, DishCardSn;
    QString XFDateTime, CheckoutDate, CheckoutTime, RiceMarketName, Operator, CurPosName;
    QString isCheckOut = QStringLiteral("n");
    double CheckOutTimes = 0;
    QString isAudit = QStringLiteral("n"), isSnack = QStringLiteral("n"), isToGO = QStringLiteral("n");
    QString isHideBill = QStringLiteral("n"), isTransfer = QStringLiteral("n"), isBackup = QStringLiteral("n");
    QString Credence, Memo, TicketPageID;
    double TicketPageNumber = 0, YDPrintTimes = 0;
    QString AgioVipType, AgioVipID, AgioKaTypeID, AgioAuditor;
    double BillJiFen = 0;
    QString CheckTypeName, VipValueStr;
    Money ItemMoney, WaterMoney, ItemAgioMoney, ItemGiveMoney, ItemServerMoney, ItemGiftsMoney, ItemJionAgioMoney;
    Money SumChengben, ProfitMoney, WaiterFeeMoney, AppendMoney, ServerMoney, SleepMoney, RoomMoney;
    Money RealMoreMoney, LowerMoney, BillLowerMoney, FillLowerMoney, SumMoney, JionAgioMoney;
    double AgioRate = 1;
    Money AgioMoney, CashAgioMoney, LtGiveMoney, AgioZsSumMoney, DepositaMoney, RealMoney, FrmKFMoney;
    Money ReturnMoney, InGiftsMoney, InGiftsMoreMoney, OutGiftsMoney;
    double GiftsPageNumber = 0;
    Money FeeMoney, InvoiceMoney, QianDanMoney, PaoDanMoney, JinLiCanMoney, GiveCardMoney;
    // The consumption this settlement added to the points card of the bill
    // (0 when none): a re-settlement takes exactly this back.
    Money JiFenCardXFMoney;
};

// CY_CheckOutDetail: one payment of the latest settlement of a bill.
struct CheckoutPayment
{
    qint64 DetailID = 0; // given by the database
    QString HotelID, MokuanID = QStringLiteral("SN"), CKSN, CheckTypeID, CheckTypeName;
    Money RealMoney;
    QString KeyOperator, VipType, VipID;
    double VipPriorValue = 0, VipNextValue = 0;
    QString CheckDate, CheckoutTime, RiceMarketName;
    double BillJiFen = 0;
    QString AttachVipID, isHideBill = QStringLiteral("n"), isGzCheck;
    Money GzCheckMoney;
    QString GzCheckDate, GzCheckOperator, isTransfer = QStringLiteral("n"), isBackup = QStringLiteral("n");
};

// CY_CheckOutTpTq: a coupon type (IsSystem Q1-Q3) or one ticket (P1-P3)
// applied to a bill.
struct TicketCouponRow
{
    qint64 TpTqID = 0; // given by the database
    QString KTSN, CheckTypeID, CheckTypeName, IsSystem, VipID;
    double VipPage = 0;
    Money CheckValue, AgioValue, SumCheckValue, SumAgioValue;
    QString BindItemID, BindItemName, BindItemTypeFlag;
    QString CKSN, CheckoutDate, BanCiName, Operator, CreateDateTime;

    bool isCoupon() const { return IsSystem.startsWith(QLatin1Char('Q'), Qt::CaseInsensitive); }
};

// CY_ReCheckOutLog: one re-settlement of a bill.
struct ReCheckoutLogRow
{
    QString OpLsh, CKSN, Operator, OpLog, CreateDateTime, BanCiName, CurPosName, HotelID;
    QString MokuanID = QStringLiteral("SN"), isBackup = QStringLiteral("n"), isTransfer = QStringLiteral("n");
};

// Reads and writes. Every one throws DbError.
std::optional<CheckoutHeader> readCheckoutHeader(Db &db, const QString &ktsn);
// Appends the row, or rewrites the stored row of its KTSN column by column
// (only by the commit, which holds the bill).
void insertCheckoutHeader(Db &db, const CheckoutHeader &h);
void updateCheckoutHeader(Db &db, const CheckoutHeader &h);
// A settled bill settled again: only the columns a settlement sets, on the
// row that holds the settlement count this settlement claimed (h's); the
// rows changed (0 when another workstation got there first).
int updateSettledHeader(Db &db, const CheckoutHeader &h);
// The payment rows of a settlement, in the order they were written.
QList<CheckoutPayment> readCheckoutPayments(Db &db, const QString &cksn);
void insertCheckoutPayment(Db &db, const CheckoutPayment &p);
// The ticket and coupon rows of a bill, in the order they were made.
QList<TicketCouponRow> readTicketCoupons(Db &db, const QString &ktsn);
void insertTicketCoupon(Db &db, const TicketCouponRow &r);
QList<ReCheckoutLogRow> readReCheckoutLog(Db &db, const QString &cksn);
void insertReCheckoutLog(Db &db, const ReCheckoutLogRow &r);

CheckoutHeader checkoutHeaderFromRecord(const QSqlRecord &r);
// The row as a record with every column (amounts as exact number texts),
// for the reports that print a bill the window holds in memory.
QSqlRecord checkoutHeaderRecord(const CheckoutHeader &h);
CheckoutPayment checkoutPaymentFromRecord(const QSqlRecord &r);
TicketCouponRow ticketCouponFromRecord(const QSqlRecord &r);

} // namespace lumba::checkout
