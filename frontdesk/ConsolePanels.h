#pragma once

#include "members/HeadOfficeDb.h"

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace lumba {
class Db;
}

namespace lumba::frontdesk {

// The read-only panels of the console: the technician status query, the
// end-of-service hints, the due reservations and the history of the member
// card of the current hand.

// The running technician lines that ask for a hint at their end, three
// text lines each (technician and place, start and end, a rule), in the
// order of their end times. Throws DbError.
QStringList endOfServiceLines(Db &db);

// The status of one technician as text lines. A technician whose plate
// says busy but who has no running line is set back to idle by `repair`
// (the queue engine's repair, given the business date by the caller); the
// text is then empty. Throws DbError.
QStringList waiterStatusLines(Db &db, const QString &waiterCode, const QDateTime &now,
                              const std::function<void()> &repair);

// A reservation whose lock time has come.
struct DueReservation
{
    QString OrderTypeID;
    QString WaiterAreaCode;
    QString Phone;
    QString OrderTime;
};

// Every reservation whose lock time has come (technicians, places and
// coaches), in the order they were booked. Throws DbError.
QList<DueReservation> dueReservations(Db &db, const QDateTime &now);

// The rows of the member tabs. Dates and times are the stored texts;
// counts and points are plain numbers.
struct CardValueLogRow
{
    QString OpTypeFlag;
    Money OldCardValue;
    double OldJiFenValue = 0;
    Money CardValue;
    double JiFenValue = 0;
    double NowCardValue = 0;
    double NowJiFenValue = 0;
    QString CreateDate;
    QString Operator;
};

struct VisitRow
{
    QString KTSN;
    QString YKSN;
    QString RoomDetailSN;
    QString RoomDetailName;
    QString RealDate;
    QString OpenTime;
};

struct VisitLineRow
{
    QString isGive;
    QString DishSN;
    QString DishName;
    QString UnitID;
    double Number = 0;
    double AgioRate = 0;
    Money Price;
    QString WaiterCode;
    QString Operator;
};

struct PointsRedemptionRow
{
    QString OperateMode;
    QString ItemCode;
    QString ItemName;
    double Number = 0;
    Money Price;
    Money GiveMoney;
    double JiFen = 0;
    QString Operator;
    QString CreateDate;
};

struct ComplaintRow
{
    QString CpTypeID;
    QString isAudit;
    QString Title;
    QString CreateDate;
    QString Operator;
};

struct ReservationRow
{
    QString Status;
    QString WaiterAreaCode;
    QString WaiterAreaName;
    QString StartDateTime;
    QString ShiftTypeID;
    QString DutyName;
    QString Operator;
    QString CreateDate;
    QString Memo;
};

struct LockerHireRow
{
    QString HireStatus;
    QString CabinetCode;
    Money HireMoney;
    Money YaJinMoney;
    QString StartDate;
    QString EndDate;
    QString DutyCode;
    QString CreateDate;
    QString Operator;
    QString Memo;
};

// The member tabs. Date ranges take whole days: a row stamped late on the
// end day is shown. Each throws DbError.
namespace MemberTabs {
// Card value log (head-office connection) of the card between the days.
QList<CardValueLogRow> cardValueLog(Db &headOffice, const QString &cardCode, const QDate &from, const QDate &to);
// Settled visits of the card that arrived between the days.
QList<VisitRow> visits(Db &db, const QString &cardCode, const QDate &from, const QDate &to);
// The settled lines of one visit's bill at its place.
QList<VisitLineRow> visitLines(Db &db, const QString &ktsn, const QString &roomDetailSN);
// Audited points redemptions between the days.
QList<PointsRedemptionRow> pointsRedemptions(Db &db, const QString &cardCode, const QDate &from, const QDate &to);
// Complaints and visits not yet handled, newest first; or every one
// between the days. They are kept on the head office.
QList<ComplaintRow> openComplaints(const members::HeadOfficeDb &headOffice, const QString &cardCode);
QList<ComplaintRow> complaints(const members::HeadOfficeDb &headOffice, const QString &cardCode, const QDate &from,
                               const QDate &to);
// Reservations booked or locked; or every one booked for a day between
// the days.
QList<ReservationRow> openReservations(Db &db, const QString &cardCode);
QList<ReservationRow> reservations(Db &db, const QString &cardCode, const QDate &from, const QDate &to);
// Lockers the card hires now.
QList<LockerHireRow> lockerHires(Db &db, const QString &cardCode);
} // namespace MemberTabs

// The texts that the tabs show for their codes.
QString cardOperationText(const QString &opTypeFlag);    // XF 消费, CZ 充值, JF 积分
QString reservationStatusText(const QString &status);    // 0 预约, 1 生效, 2 取消, 3 锁定
QString reservationKindText(const QString &shiftTypeId); // CN 场内预约, CW 场外预约, CZ Call钟预约
QString lockerHireText(const QString &hireStatus);       // y 租用, n 到期, c 草稿
QString handledText(const QString &isAudit);             // y 是, n 否

} // namespace lumba::frontdesk
