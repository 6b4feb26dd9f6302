#pragma once

#include "core/Money.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace lumba {

class Prompter;
class TPubDM;
class Clock;
class Db;
class OperatorSession;

// Card kinds: HY_Member.CardGroupID, and HY_CardValueOpLog.CardTypeID
// where on-account clients (HY_QianYueKF) add GuaZhang. GiveCard (a gift
// stored-value card) stands beside them in payments.
namespace CardKind {
inline const QString IdCard = QStringLiteral("IdCard");
inline const QString FuCard = QStringLiteral("FuCard");
inline const QString JiFenCard = QStringLiteral("JiFenCard");
inline const QString JiCiCard = QStringLiteral("JiCiCard");
inline const QString ShiDuanCard = QStringLiteral("ShiDuanCard");
inline const QString GuaZhang = QStringLiteral("GuaZhang");
inline const QString GiveCard = QStringLiteral("GiveCard");
// The five kinds a HY_Member row may have, in their usual order.
QStringList memberKinds();
// "充值卡", "充值副卡", "积分卡", "计次卡", "时段卡", "挂帐客户", "赠送卡";
// empty for a code that is none of them. Codes match without regard to case.
QString caption(const QString &kind);
} // namespace CardKind

// Card status: HY_Member.isBlankOut. Only cards in use take part in money
// and use operations.
namespace CardStatus {
inline const QString InUse = QStringLiteral("n");
inline const QString Disabled = QStringLiteral("y");
inline const QString Lost = QStringLiteral("g");
inline const QString PreIssued = QStringLiteral("d");
// "使用", "禁用", "挂失", "预发卡"; empty for any other code.
QString caption(const QString &status);
} // namespace CardStatus

// Points mode: HY_Member.isCalJiFenAndAgio (and HY_QianYueKF's).
namespace CardPointsMode {
inline const QString NoPoints = QStringLiteral("0");
inline const QString EarnPoints = QStringLiteral("1");
inline const QString PointsDiscount = QStringLiteral("2");
// "不积分或积分折扣", "参与积分", "参与积分折扣"; empty for any other code.
QString caption(const QString &mode);
} // namespace CardPointsMode

// Operation codes of the card-value log (OpTypeFlag).
namespace CardValueOpType {
inline const QString CZ = QStringLiteral("CZ"); // recharge, or a use given back
inline const QString XF = QStringLiteral("XF"); // consumption, or one use
inline const QString JF = QStringLiteral("JF"); // a points change
inline const QString ST = QStringLiteral("ST"); // entry with a time-period card
// "充值", "消费", "积分", "入场"; empty for any other code.
QString caption(const QString &opType);
} // namespace CardValueOpType

// The card-value log keeps a card's kind in CardTypeID and its type in
// CardGroupID and CardGroupName, the reverse of HY_Member. Every writer
// fills the log's columns from this one mapping of the card's columns.
struct CardLogKindAndType
{
    QString CardTypeID;    // the log's column: the card KIND
    QString CardGroupID;   // the log's column: the card TYPE
    QString CardGroupName; // the type's name
};
// From the card row's columns: HY_Member.CardGroupID (kind), CardTypeID
// (type) and CardTypeName.
CardLogKindAndType cardLogKindAndType(const QString &memberCardGroupID, const QString &memberCardTypeID,
                                      const QString &memberCardTypeName);

// One change of a card's value as its caller logs it. The deltas carry the
// caller's signs: a stored-value payment is negative, an amount put on
// account positive, a use of a count card -1 and its return +1.
struct CardValueChange
{
    QString ckSn;     // the caller's bill number
    QString cardCode; // HY_Member.CardCode, or HY_QianYueKF.WldwID for GuaZhang
    QString memo;
    QString cardKind; // a CardKind code
    QString opType;   // a CardValueOpType code
    Money jiFenDelta; // points change
    Money valueDelta; // money or uses
    QString checkoutDate; // the business date
    QString banCiName;    // the shift
    // The subject and payment type the row is booked under (empty for
    // most changes; a points redemption names its own).
    QString keMuID;
    QString keMuName;
    QString checkTypeID;
    QString checkTypeName;
    // The row carries the card's seller (SalerCode, SalerName).
    bool withSeller = false;
    // The balance columns (OldCardValue, CardValue, NowCardValue) are 0
    // whatever the card holds: a change that moves only points says so.
    bool balanceAsZero = false;
};

enum class CardLogResult {
    Written,               // the log row is in and the card's PrvRealDate stamped
    NoCardRow,             // no card (or client) with that code: nothing written
    HeadOfficeUnreachable, // the head-office database did not open: nothing written
};

// The log key: the store, the date "yyMMdd" and the time "HHmmsszzz".
QString cardOpLshFor(const QString &hotelId, const QDateTime &moment);

// A card's (or client's) columns as they stand after a change, which the
// log row copies: its balance and points after the change, its type, face
// number, holder and issuing store.
struct CardLogCardState
{
    QString cardTypeID;   // HY_Member.CardTypeID (the card type)
    QString cardTypeName;
    QString cardFaceID;
    QString clientName;
    QString issuingHotelId;
    QString salerCode; // the seller, copied when the change asks for it
    QString salerName;
    Money nowJiFen;
    Money value; // MoneyOrTimes, or GuaZhangMoney of a client
};

// Inserts the log row of a change already applied to the card, whose state
// after the change the caller knows (it read it in the same statement that
// changed the card), and returns its key. Nothing else is written. Throws
// DbError.
QString insertCardValueLogRow(Db &headOffice, const OperatorSession &op, const Clock &clock,
                              const CardValueChange &change, const CardLogCardState &card);

// Appends one HY_CardValueOpLog row for a change that the caller has
// already applied to the card row (the old values are derived from the
// current ones) and stamps the card's PrvRealDate, both or neither. A key
// already taken (two rows in one millisecond) moves on to the next
// millisecond, so keys keep their form and stay unique. Runs inside the
// caller's transaction when there is one. Throws DbError.
CardLogResult appendCardValueLog(Db &headOffice, const OperatorSession &op, const Clock &clock,
                                 const CardValueChange &change, QString *cardOpLsh = nullptr);

// The service every window calls: opens the database module's head-office
// connection when it is closed (on failure the prompter says
// "网络问题,不能连接总店数据库!" and nothing is written), then appends the
// row for the operator. Anything but Written means the caller must not
// keep the card change: its transaction should roll back. Throws DbError.
CardLogResult WriteCardValueLog(TPubDM &dm, Prompter &prompter, const OperatorSession &op, const Clock &clock,
                                const CardValueChange &change);

// Rows changed by each of the nine steps of the balance rebuild.
struct CardRebuildCounts
{
    std::array<int, 9> steps{};
    int total() const;
};

// Points of the rebuild where a test may act as another workstation would:
// after the card rows were read, and after the log was read, before the
// card tables are locked for the write.
enum class CardRebuildPoint { CardsRead, LogRead };
using CardRebuildProbe = std::function<void(CardRebuildPoint)>;

// Recomputes the cached balances and totals of HY_Member and HY_QianYueKF
// from the card-value log: balances from the rows of every store, the
// consumption and recharge totals from the rows of this store (hotelId).
// The log is read once, every step's sums in one grouped pass, without
// locking anything; then, in one short transaction that keeps card writers
// out, each card row whose cached values differ is written, and a card
// row that changed during the read is summed again from the log as it then
// stands: a card charged at the same moment elsewhere is counted, never
// lost. Only rows whose cached value differs, and that have matching log
// rows, are written. Throws DbError.
CardRebuildCounts rebuildCardBalances(Db &headOffice, const QString &hotelId, const CardRebuildProbe &probe = {});

// SQLite: the rebuild sums the log with an aggregate function of its own,
// registered on the connection, when the driver's SQLite library offers
// what that needs; otherwise in plain SQL. Tests switch the function off
// to cover the plain form as well.
void setCardLogSumsFunctionEnabled(bool enabled);

// The service: opens the database module's head-office connection
// silently and rebuilds with the store given (the logged-in operator's).
// False when the head office is unreachable. Throws DbError. The main
// window calls it at its first show when the ini key
// Member/isBalanceMemberJiFenValue is "y".
bool RecalcCardBalances(TPubDM &dm, const QString &hotelId);

} // namespace lumba
