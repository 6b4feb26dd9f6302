#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::members {

// A member's entrance bill: a hand of the front desk marked as an entrance
// (DishCardSn "JS"), as the entrance and exit lists show it.
struct EntranceBill
{
    QString YKSN;
    QString KTSN;
    QString RoomDetailSN;
    QString RoomDetailName;
    QString DiningRoomSN;
    QString HandCardCode;
    QString CabinetCode;
    QString CabinetLimitDate;
    QString MemberCode;
    QString CardFaceID;
    QString CardGroupID;
    QString CardTypeID;
    QString CardTypeName;
    QString Linkman;
    QString AdviserName;
    QString CardCreateDate;
    QString CardLimitDate;
    QString PrvRealDate;
    QString RealDate;
    QString OpenTime;
    QString isCheckout;
    Money CardValue;
    Money CardJiFen;
};

// Everything a new entrance bill is written with besides the card's
// columns, which the bill copies from the card as the entrance left it.
struct NewEntranceBill
{
    QString YKSN;
    QString KTSN;
    QString HotelID;
    QString RoomDetailSN;
    QString RoomDetailName;
    QString DiningRoomSN;
    QString CabinetCode;
    QString CabinetLimitDate;
    QString RealDate; // calendar date
    QString OpenTime; // "HH:mm"
    QString OpenDate; // business date
    QString RiceMarketName;
    QString Operator;
    QString CurPosName;
    bool closed = false; // isCheckout "y"
    QString CardGroupID;
    QString CardFaceID;
    QString CardTypeID;
    QString CardTypeName;
    QString AdviserName;
    QString PrvRealDate;
    QString MemberCode;
    QString Linkman;
    QString CardCreateDate;
    Money CardValue;
    Money CardJiFen;
    QString CardLimitDate;
};

// The narrowing of the lists by the find box; empty fields narrow nothing.
struct EntranceFind
{
    QString DiningRoomSN;
    QString CardGroupID;
    QString CardTypeID;
    QString CabinetCode;
    QString RoomDetailSN;
    QString CardFaceID;
};

enum class EntranceListKind {
    Inside,   // open, not yet left: the entrance window's list
    MayLeave, // not yet left, without an unsettled order line: the exit's
};

// A locker hired by a member, as its number and hire period.
struct HiredLocker
{
    QString CabinetCode;
    QString StartDate;
    QString EndDate;
    QString limitText() const { return StartDate + QStringLiteral(" 至 ") + EndDate; }
};

// A hand tag (a place of the front desk) as the entrance reads it.
struct HandTag
{
    QString RoomDetailSN;
    QString RoomDetailName;
    QString DiningRoomSN;
    bool stopped = false;
};

// A class of hand tags, as the find box offers it.
struct HandTagClass
{
    QString DiningRoomSN;
    QString DiningRoomName;
};

// What the member entrance and exit need of the front desk's hands, hand
// tags and lockers. The front desk provides it; every method runs on the
// store connection it is given, inside the caller's transaction, and
// throws DbError.
class EntranceHands
{
public:
    virtual ~EntranceHands() = default;

    // The entrance bills of a list, in the order they were opened; one
    // statement.
    virtual QList<EntranceBill> list(Db &store, EntranceListKind kind, const EntranceFind &find) = 0;
    // The bill of a card in the exit's list: by card code, else by face
    // number, letter case ignored.
    virtual std::optional<EntranceBill> leavingBillOf(Db &store, const QString &number) = 0;
    // How many entrance bills of the card are open and inside.
    virtual int billsInside(Db &store, const QString &memberCode) = 0;
    // Whether the bill has an unsettled order line.
    virtual bool hasOpenLines(Db &store, const QString &ktsn, const QString &yksn) = 0;
    // Whether a hand already has the key.
    virtual bool handKeyTaken(Db &store, const QString &yksn) = 0;
    virtual void open(Db &store, const NewEntranceBill &bill) = 0;
    // Cancels an open entrance bill that has no unsettled order line;
    // false when the bill is no longer so (nothing written).
    virtual bool cancel(Db &store, const QString &yksn, const QString &reason, const QString &authoriser) = 0;
    // Marks the bill left and closed while it is open, not yet left and
    // without an unsettled order line; false when it is no longer so.
    virtual bool leave(Db &store, const QString &yksn) = 0;
    // Marks left and closes the card's other entrance bills that are open,
    // not yet left and without an unsettled order line.
    virtual int leaveOthersOf(Db &store, const QString &memberCode) = 0;

    // The first locker the member hires on that day (in use, hired).
    virtual std::optional<HiredLocker> hiredLocker(Db &store, const QString &cardCode, const QString &day) = 0;
    virtual std::optional<HandTag> handTag(Db &store, const QString &roomDetailSN) = 0;
    virtual QList<HandTagClass> handTagClasses(Db &store) = 0;
    // Frees a locker and a hand tag (an empty code frees nothing).
    virtual void freeLocker(Db &store, const QString &cabinetCode) = 0;
    virtual void freeHandTag(Db &store, const QString &handCardCode) = 0;
};

// A private coaching course of a member that still has lessons left.
struct CoachingCourse
{
    QString TeacherName;
    QString ItemName;
    QString EndDate;
    Money Number;
    Money UseNumber;
};

// What the entrance needs of customer service: member leave and private
// coaching. While no area provides it, no card is on leave and none has
// coaching. Runs on the store connection; throws DbError.
class MemberLeaveAndCoaching
{
public:
    virtual ~MemberLeaveAndCoaching() = default;
    // Closes the audited leave whose end is not later than the day.
    virtual void closeFinishedLeave(Db &store, const QString &day) = 0;
    // Whether the card has audited leave ending on the day or later.
    virtual bool onLeave(Db &store, const QString &cardCode, const QString &day) = 0;
    // The first audited course of the card valid on the day with lessons left.
    virtual std::optional<CoachingCourse> coaching(Db &store, const QString &cardCode, const QString &day) = 0;
};

} // namespace lumba::members
