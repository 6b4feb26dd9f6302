#pragma once

#include "core/Money.h"
#include "core/reports/ReportData.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/SalesCommission.h"

#include <QList>
#include <QString>
#include <array>

namespace lumba {
class Db;
}

namespace lumba::dispatch {

// What a technician report is asked for: the business-day period (both
// ends included) and, when typed, the technician's code or name.
struct TechnicianSearch
{
    Period period;
    QString name; // matches the code or the name exactly; empty: everyone
};

// ---- Service commission (lines paid per service, XM or NM) ----

struct ServiceTcLine
{
    QString KTSN;
    QString DishCardSn;
    QString WaiterCode;
    QString WaiterName;
    QString RoomDetailName;
    QString DishName;
    QString SvrStartTime;
    QString SvrEndTime;
    QString NowShift;
    Money FeeMoney;
    Money PayMoney;     // Number × WaiterPayMoney
    Money ClockNumber;  // ShiftClockNumber × Number
    Money SubTotal;     // PayMoney + FeeMoney
    QString CheckoutDate;
    QString Operator;
};

struct ServiceTcTotal
{
    QString WaiterCode;
    QString WaiterName;
    Money ClockNumber;
    Money FeeMoney;
    Money PayMoney;
    Money SubTotal;
};

// The settled, not cancelled lines paid per service in the period, by technician.
QList<ServiceTcLine> serviceCommissionLines(Db &db, const TechnicianSearch &search);
QList<ServiceTcTotal> serviceCommissionTotals(const QList<ServiceTcLine> &lines);

// ---- Sales performance (lines counted as performance, XS or NS) ----

struct SaleTcLine
{
    QString KTSN;
    QString WaiterCode;
    QString WaiterName;
    QString DishName;
    Money Number;
    QString UnitID;
    Money Price;
    Money AgioRate;
    QString isGive;
    Money Performance;
    Money FeeMoney;
    QString CheckoutDate;
    QString Operator;
};

struct SaleTcTotal
{
    QString WaiterCode;
    QString WaiterName;
    Money Performance;
    Money FeeMoney;
};

QList<SaleTcLine> salesPerformanceLines(Db &db, SalesMeasure measure, const TechnicianSearch &search);
QList<SaleTcTotal> salesPerformanceTotals(const QList<SaleTcLine> &lines);

// ---- Technician changes (rebounds), from the change log ----

struct WaiterChangeLine
{
    QString KTSN;
    QString HandBrandName;
    QString DishCardSn;
    QString WaiterCode;
    QString WaiterName;
    QString ItemName;
    QString NowWaiterCode;
    QString NowWaiterName;
    QString NowShift;
    QString StartTime;
    QString ChangeTime;
    QString ReasonStr;
    QString Operator;
};

struct WaiterChangeTotal
{
    QString WaiterCode;
    QString WaiterName;
    qint64 Times = 0;
};

// The log rows whose CreateDate lies in the period; the name matches the
// technician who was replaced.
QList<WaiterChangeLine> waiterChangeLines(Db &db, const TechnicianSearch &search);
QList<WaiterChangeTotal> waiterChangeTotals(const QList<WaiterChangeLine> &lines);

// ---- Personal-coach hours, from the coach lesson log ----

// The coach and item boxes match a code or a name exactly (trimmed).
struct CoachSearch
{
    Period period;
    QString teacher;
    QString item;
};

struct CoachHoursLine
{
    QString TeacherCode;
    QString TeacherName;
    QString CardFaceID;
    QString ClientName;
    QString ItemCode;
    QString ItemName;
    Money Number; // hours or lessons
    QString Operator;
    QString CreateDate;
    QString Memo;
};

struct CoachHoursTotal
{
    QString TeacherCode;
    QString TeacherName;
    Money Number;
};

struct CoachItemTotal
{
    QString TeacherCode;
    QString TeacherName;
    QString ItemCode;
    QString ItemName;
    Money Number;
};

// The audited log rows with a coach whose day lies in the period, by coach
// and day. The log belongs to customer service: before that part of the
// system has made it there is nothing to show. Throws DbError.
QList<CoachHoursLine> coachHoursLines(Db &db, const CoachSearch &search);
QList<CoachHoursTotal> coachHoursTotals(const QList<CoachHoursLine> &lines);
// Per coach and item, by coach and item code.
QList<CoachItemTotal> coachItemTotals(const QList<CoachHoursLine> &lines);

// ---- Printing: the grid of a report page through its template ----

// The page header and the rows of one page as the templates read them:
// head Title, FromDate, ToDate and the page's flag "Totals" or "Lines"
// set to "y"; the rows under the member names of the structs above.
ReportData serviceCommissionReport(const QList<ServiceTcTotal> &totals, const Period &period);
ReportData serviceCommissionReport(const QList<ServiceTcLine> &lines, const Period &period);
ReportData salesPerformanceReport(const QList<SaleTcTotal> &totals, const Period &period);
ReportData salesPerformanceReport(const QList<SaleTcLine> &lines, const Period &period);
ReportData waiterChangeReport(const QList<WaiterChangeTotal> &totals, const Period &period);
ReportData waiterChangeReport(const QList<WaiterChangeLine> &lines, const Period &period);
// Page flags "Totals", "Lines" and "ItemTotals".
ReportData coachHoursReport(const QList<CoachHoursTotal> &totals, const Period &period);
ReportData coachHoursReport(const QList<CoachHoursLine> &lines, const Period &period);
ReportData coachHoursReport(const QList<CoachItemTotal> &totals, const Period &period);

} // namespace lumba::dispatch
