#pragma once

#include "core/Money.h"
#include "core/reports/ReportData.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

// The clock room's watch over technicians' service times: services that
// ended early (偷钟) or late (跑钟) against the length ordered, services
// that started late after the call, and the list of one technician's
// service lines with commission and tips.
namespace lumba::dispatch {

// A technician service line as the monitor and the service lines view show it.
struct ServiceLineRow
{
    QString BuyItemLsh;
    qint64 ShowOrder = 0;
    QString WaiterCode;
    QString RoomDetailName;
    QString WaiterPzTime; // dispatch "HH:mm"
    QString SvrStartTime;
    QString SvrEndTime;
    double Minutes = 0; // early, late or start delay minutes (monitor lists)
    QString NowShift;
    QString DishName;
    QString AdminName; // dispatcher
    QString BuyDishDate;
    QString BusinessDate;
    QString CheckoutDate;
    QString KTSN;
    Money WaiterPayMoney; // commission
    Money FeeMoney;       // tip
    QString isCheckOut;

    // The remark of the service lines view: "未结帐" for an unsettled line.
    QString remark() const;
};

// Which monitor list.
enum class MonitorList {
    EarlyEnd,  // "提前落钟监控": ordered length − served ≥ TouZhongTimeMuch
    LateEnd,   // "延迟落钟监控": served − ordered length ≥ PaoZhongTimeMuch
    LateStart, // "延迟起钟监控": call to start ≥ DelayTimeMuch
};

struct MonitorLists
{
    QList<ServiceLineRow> earlyEnd;
    QList<ServiceLineRow> lateEnd;
    QList<ServiceLineRow> lateStart;
    const QList<ServiceLineRow> &list(MonitorList which) const;
};

// The search of the monitor and of the service lines view: a range of
// business dates "yyyy-MM-dd" and the technician.
struct ServiceSearch
{
    QString fromDate;
    QString toDate;
    // Monitor: empty means every technician. Service lines view: the code
    // must match, an empty code lists the lines without technician.
    QString waiterCode;
    bool settledOnly = false; // service lines view: "已结帐"
};

// Fills in the measured minutes that the monitor compares: on ended timed
// technician lines not yet measured (RealTimeMuch 0) the served minutes
// from start to end and the delay from call to start (both 0 when a time is
// missing); on open service-start notices (OldShift "NO") the delay from
// call to start, or to now while not started (0 for a notice called at
// "00:00" or without order time), closing the notices that the technician
// has taken (Status "y" or "c"). DbError on failure.
void measureServiceMinutes(Db &db, const Clock &clock);

// The three monitor lists, each by technician code. The ordered length of a
// line is the minutes of one unit times the units (TimeMuch × Number).
MonitorLists searchMonitor(Db &db, const ServiceSearch &search);

// One technician's service lines (not cancelled, needing a technician), in
// the order they were made.
QList<ServiceLineRow> searchServiceLines(Db &db, const ServiceSearch &search);

// The technician whose shift card types this code (HR_Employe.ShiftCardCode);
// none for an empty code.
std::optional<QString> waiterOfShiftCard(Db &db, const QString &cardCode);

// Data for the print templates "Mz/WaiterTouZhongPaoZhong" (a monitor list
// under its heading and minutes caption) and "Mz/WaiterGrade" (the service
// lines view). Head: Title, MinutesCaption, FromDate, ToDate.
ReportData monitorReport(MonitorList which, const QList<ServiceLineRow> &rows, const ServiceSearch &search);
ReportData serviceLinesReport(const QList<ServiceLineRow> &rows, const ServiceSearch &search);

// The page heading and the minutes caption of a monitor list.
QString monitorTitle(MonitorList which);
QString monitorMinutesCaption(MonitorList which);

} // namespace lumba::dispatch
