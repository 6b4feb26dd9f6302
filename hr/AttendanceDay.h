#pragma once

#include "core/Money.h"
#include "hr/AttendanceRules.h"
#include "hr/Shifts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace lumba::hr {

// An approved hand-written punch as the day reads it (KQ_HandWrite).
struct HandPunch
{
    QString QkDate; // "yyyy-MM-dd"
    QString QkTime; // "HH:mm"
};

// An approved leave bill that covers the day (HR_LeaveDetail with the
// isXiu of its leave type, "n" when the type has none).
struct DayLeave
{
    QString KqID;
    QString LeaveState; // "0" whole days, otherwise by time within the day
    QString StartTime;
    QString EndTime;
    QString isXiu; // "n": leave (请假); any other value: vacation (休假)
};

// An approved overtime bill of the day (KQ_OverTime).
struct DayOverTime
{
    QString JbTypeID;
    QString JbStartTime;
    QString JbEndTime;
};

// Everything one employee's day is computed from.
struct EmployeeDayInput
{
    QDate day;
    // The roster's shift of the day; none when the roster has no code or
    // no shift has it.
    std::optional<Shift> shift;
    AttendanceTolerances tolerances;
    // The employee's time-clock punches as stored ("yyyy-MM-dd HH:mm:ss"
    // or "yyyy-MM-dd HH:mm"). Those that round into the day count; on a
    // night shift also the earliest of the next day. Others are ignored.
    QStringList machinePunches;
    // His approved hand punches: those dated the day count; on a night
    // shift also those dated the next day. Others are ignored.
    QList<HandPunch> handPunches;
    // His approved leave bills covering the day, in bill number order: the
    // last of a kind counts.
    QList<DayLeave> leaves;
    // His approved overtime bills of the day.
    QList<DayOverTime> overTimes;
};

// The computed part of a day row (KQ_DayReportLog). Minutes and counts are
// whole numbers; the parts of a day are four-decimal fixed point (Money's
// ten-thousandths), 0 to 1.
struct DayFigures
{
    Money WorkDay;
    int WorkTime = 0;
    int Jbtime1 = 0; // 普通加班
    int Jbtime2 = 0; // 休息日加班
    int Jbtime3 = 0; // 节假日加班
    Money KuanGongday;
    Money QinJiaday;
    int QinJiaTime = 0;
    Money XiuJiaday;
    int XiuJiaTime = 0;
    int ChiDaoMinute = 0;
    int ChiDaoTimes = 0;
    int ZhaoTuiMinute = 0;
    int ZhaoTuiTimes = 0;
    // The punches taken as start and end of periods 1 to 3, "HH:mm" or empty.
    std::array<QString, 3> StartTime;
    std::array<QString, 3> EndTime;

    bool operator==(const DayFigures &) const = default;
};

// A shift runs past midnight when it says so or its third period ends
// before it starts.
bool isNightShift(const Shift &shift);

// A punch read and rounded to the nearest minute: the day it falls on
// and its minute of that day (0 to 1439).
struct RoundedPunch
{
    QDate date;
    int minute = 0;
};
// A punch text read and rounded to the nearest minute (30 seconds and more
// round up, into the next day at 23:59:30); empty when the text is no
// punch time.
std::optional<RoundedPunch> roundedPunch(const QString &text);

// One employee's day: the punches of the day (and of the next morning on a
// night shift) matched against the shift's periods within the tolerances,
// the worked, late and early minutes, leave, overtime and absence. With
// leave of L minutes (both kinds) the worked minutes are at most the
// shift's minutes less L; the worked part of the day is the worked minutes
// over the shift's minutes; absence is what worked time and leave leave of
// the day. Pure: no database, no clock.
DayFigures CalcEmployeeDay(const EmployeeDayInput &input);

// A part of a day as four-decimal fixed point: minutes over the day's
// minutes, rounded half away from zero; 0 when the day has no minutes.
Money dayPart(int minutes, int dayMinutes);

// Whether the report draws the day in red: late, early, or absent for half
// a day or more (the absence rounded to a whole number is above 0).
bool isExceptionDay(const DayFigures &f);

} // namespace lumba::hr
