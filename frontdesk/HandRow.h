#pragma once

#include "core/Money.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::frontdesk {

// Status of a hand (CY_OpenDisk.Status). A hand counts as open on the
// console while it is neither cancelled nor settled and its status is Open
// or ProvisionalBill.
namespace HandStatus {
inline const QString Open = QStringLiteral("3");
inline const QString ProvisionalBill = QStringLiteral("8"); // provisional bill printed
inline const QString Settled = QStringLiteral("4");
inline const QString LeftEarly = QStringLiteral("6");       // left before the group (empty hand)
inline const QString Cancelled = QStringLiteral("7");
inline const QString Cleared = QStringLiteral("9");         // cleared as abnormal
inline const QString Staged = QStringLiteral("10");         // staged by a sensor opening
} // namespace HandStatus

// One hand: a guest, room, bed or hand tag taken by a visit (one row of
// CY_OpenDisk). All hands of a visit share the bill number KTSN; YKSN is the
// hand's own key, carried by its order lines.
struct Hand
{
    QString KTSN;
    QString YKSN;
    QString Status = HandStatus::Open;
    QString DishCardSn; // the paper bill card handed to the guest
    QString RoomDetailSN;
    QString RoomDetailName;
    QString DiningRoomSN;
    QString HandCardCode;
    QString CabinetCode;      // a member's hired locker
    QString CabinetLimitDate; // its hire period
    QString OpenDate;  // business date
    QString OpenTime;  // "HH:mm"
    QString OrderTime; // as OpenTime
    QString OrderDay;  // calendar date
    QString RealDate;  // calendar date of arrival
    QString CheckoutDate;
    QString RiceMarketName; // shift
    QString Operator;
    QString OpenRoomer;
    QString Deliver; // greeter
    QString DeliverTime;
    QString Linkman; // guest name
    QString Phone;
    QString Memo;
    int PersonNum = 1;
    Money DepositaMoney;
    Money RoomMoney;
    Money LowerMoney;
    double ServerAgioRate = 0;
    QString KeyAuditOperator;
    QString KeyAuditMemo;
    QString isLock = QStringLiteral("n");
    QString isShengxiao = QStringLiteral("y");
    QString isMulKTSN = QStringLiteral("y");
    QString isAddDisk = QStringLiteral("n");
    QString isSnack = QStringLiteral("n");
    QString isToGo = QStringLiteral("n");
    QString isInphase = QStringLiteral("n");
    QString isLeaveHand = QStringLiteral("n");
    QString isHideBill = QStringLiteral("n");
    QString LeaveDateTime;
    QString HandSex;
    QString isBindItem = QStringLiteral("n");
    QString BindItemID;
    QString BindItemName;
    QString BindItemTypeFlag;
    QString CurPosName; // workstation
    QString isCancel = QStringLiteral("n");
    QString isCheckout = QStringLiteral("n");
    QString MemberCode;
    QString CardFaceID;
    QString CardGroupID = QStringLiteral("IdCard");
    QString CardCreateDate;
    QString CardLimitDate;
    Money CardValue;
    double CardJiFen = 0;
    QString PrvRealDate;
    QString CardTypeID;
    QString CardTypeName;
    QString AdviserName;
    QString HotelID;
    QString MokuanID = QStringLiteral("SN");
    QString isBackup = QStringLiteral("n");
    QString isTransfer = QStringLiteral("n");

    bool isOpenOnConsole() const;
};

Hand handFromRecord(const QSqlRecord &r);
// Writes the hand as a new row. Throws DbError.
void insertHand(Db &db, const Hand &hand);
// The hand of a key; empty Hand (no YKSN) when there is none.
Hand readHand(Db &db, const QString &yksn);

// The SQL condition of a hand that is open on the console, over the
// columns of CY_OpenDisk (no alias).
QString openHandCondition();

} // namespace lumba::frontdesk
