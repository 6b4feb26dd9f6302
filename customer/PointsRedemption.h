#pragma once

#include "core/Money.h"
#include "members/HeadOfficeDb.h"
#include "members/CardMedia.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::customer {

// The two kinds of exchange (Cs_JiFenProductLog.OperateMode).
namespace RedemptionMode {
inline const QString Gift = QStringLiteral("兑换礼品");
inline const QString Cash = QStringLiteral("兑换现金");
} // namespace RedemptionMode

// One exchange of points (Cs_JiFenProductLog, head office).
struct Redemption
{
    QString OpLsh;
    QString CardCode;
    QString CardFaceID;
    QString CardGroupID; // the card's kind, or "GuaZhang"
    QString ClientName;
    QString OperateMode;
    Money GiveMoney;
    QString ItemCode;
    QString ItemName;
    QString ItemTypeFlg; // NOR, WAT or SET
    QString WarehouseID;
    Money Number;
    Money Price;
    Money OldJiFen;
    Money JiFen;
    Money NowJiFen;
    Money OldCardMoney;
    QString CreateDate;
    QString Operator;
    QString isAudit;
    QString Memo;
    // The moment a new row's key was made from (not stored).
    QDateTime keyMoment;

    bool isAudited() const;
};

// "充值卡", "积分卡", "计次卡", "挂帐客户", other codes as they stand.
QString redemptionKindText(const QString &cardGroupId);

// The customer a redemption is for, as the head office has it: a member
// card (any kind) or an on-account client (CardGroupID "GuaZhang", both
// numbers its WldwID).
struct RedemptionCustomer
{
    QString CardCode;
    QString CardFaceID;
    QString CardGroupID;
    QString CardTypeName;
    QString ClientName;
    QString EndDate;
    Money NowJiFen;
    Money MoneyOrTimes; // a stored-value card's money, else 0
    bool isClient() const;
};

// The customer of a number: kind "MemberCard" looks among the cards (chip
// or face number, the first in the card store's order); any other kind
// among the on-account clients by WldwID. None when nothing matches or the
// number is empty. Throws DbError.
std::optional<RedemptionCustomer> findRedemptionCustomer(const members::HeadOfficeDb &headOffice, const QString &kind,
                                                         const QString &number);

// The dialog's fields as the operator left them, with the customer looked
// up there (none before a lookup).
struct RedemptionForm
{
    QString cardText;
    std::optional<RedemptionCustomer> customer;
    QString mode;       // the mode list's text, empty when none is chosen
    QString pointsText; // 减积分
    QString itemCode;   // the gift from the item picker
    QString itemName;
    QString itemKind;
    Money price;
    QString numberText; // 数量
    QString cashText;   // 积分转现金
    QString createDate;
    QString memo;
    QString warehouseId; // this computer's front-desk warehouse
};

// The search of the list: the days of CreateDate, and a text found
// anywhere in the face number, the card number or the name.
struct RedemptionSearch
{
    QDate from;
    QDate to;
    QString text;
};

// What a save wrote: the row as stored, the points and money as the
// customer's update went from and to, and the card for its face.
struct RedemptionResult
{
    bool done = false;
    QString message; // the refusal, or empty
    Redemption row;
    Money oldPoints;
    Money newPoints;
    Money oldMoney;
    Money newMoney;
    QString cardOpLsh;
    QString ckSn;
};

// Where the money and the shift of a redemption are booked.
struct RedemptionShift
{
    QString businessDate;
    QString shift;
};

// Points redemptions on the head office, with the stock of stock goods
// given on the store. A save is one unit of work over both databases:
// the row claimed (a new one inserted, a row from outside only while it
// is not yet audited), the customer's points (and a stored-value card's
// money) moved by one atomic increment with its log row, the gift's stock
// taken out through the stock ledger; all of it commits or none.
class PointsRedemptions
{
public:
    PointsRedemptions(Db &store, const members::HeadOfficeDb &headOffice, const OperatorSession &session,
                      const Clock &clock);

    QList<Redemption> search(const RedemptionSearch &s) const;
    // A new row: a gift, of stock goods, for a stored-value card, today,
    // by the operator, with a key of this moment.
    Redemption newRedemption() const;
    // The checks of the dialog that need no database, in its order; the
    // refusal's text, or empty. The question comes after.
    static QString checkForm(const RedemptionForm &form);
    // Saves the form over the row (new when adding) and performs the
    // redemption. Refusals: the form's checks; "已审核,不能编辑!" when
    // the row was saved meanwhile; "该卡不在使用中,不能兑换!" when the
    // card is no longer in use; the stock ledger's refusal. Throws DbError
    // (nothing written then).
    RedemptionResult save(const Redemption &row, bool adding, const RedemptionForm &form, const RedemptionShift &shift);
    // Deletes a row that is not audited; false when it is (or is gone).
    bool remove(const QString &opLsh);

    // The voucher's 13 lines, top to bottom (line k drawn at 2k).
    static QStringList voucherLines(const QString &hotelName, const RedemptionResult &r);
    // The text of the visual card's face after the save; empty for a
    // customer whose face is not rewritten (on-account clients, sub-cards).
    static QString faceText(const RedemptionResult &r, const RedemptionCustomer &customer, const members::CardFootLines &foot);

private:
    Db &m_store;
    members::HeadOfficeDb m_ho;
    const OperatorSession &m_session;
    const Clock &m_clock;
};

// The rows a store's own copy of the redemptions table still holds (a
// database made before the table moved to the head office), moved to the
// head office in one unit of work and the store's copy dropped; their
// numbered keys get the store's HotelID and "-" in front. Nothing happens
// when the store has no such table or is the head office itself. Returns
// the number of rows moved. Throws DbError.
int moveStoreRedemptions(Db &store, const members::HeadOfficeDb &headOffice, const QString &hotelId);

} // namespace lumba::customer
