#include "hr/AttendanceDay.h"
#include "core/BusinessDate.h"
#include "core/RecordValues.h"
#include "hr/PunchTime.h"

#include <QSet>
#include <algorithm>
#include <cstdlib>

namespace lumba::hr {

namespace {

// Minutes of the day of an "HH:mm" text; 0 for an empty text or one that
// is no time (the bills' checks keep such texts out).
int attendanceMinutes(const QString &hhmm)
{
    try {
        return HHMMToMinutes(hhmm.trimmed());
    } catch (const ConversionError &) {
        return 0;
    }
}

// One punch of the day's list: its text (what makes two punches the same),
// when it was taken (to order the list) and its minute of the day after
// rounding.
struct ListedPunch
{
    QString text;
    QDate date;
    int second = 0; // of the day, as taken
    int minute = 0; // of the day, rounded
};

std::optional<ListedPunch> listedPunch(const QString &text)
{
    const auto moment = readPunchTime(text);
    if (!moment)
        return std::nullopt;
    const int second = moment->time.msecsSinceStartOfDay() / 1000;
    return ListedPunch{text, moment->date, second, ((second + 30) / 60) % 1440};
}

// The day a punch rounds into.
QDate roundedDay(const ListedPunch &p)
{
    return p.second + 30 >= 1440 * 60 ? p.date.addDays(1) : p.date;
}

bool takenBefore(const ListedPunch &a, const ListedPunch &b)
{
    if (a.date != b.date)
        return a.date < b.date;
    return a.second != b.second ? a.second < b.second : a.text < b.text;
}

QString handPunchText(const HandPunch &p)
{
    return p.QkDate.trimmed() + QLatin1Char(' ') + p.QkTime.trimmed();
}

// The day's punches, each text once, in the order they were taken.
QList<ListedPunch> punchesOfDay(const EmployeeDayInput &in, bool night)
{
    const QDate next = in.day.addDays(1);
    QList<ListedPunch> list;
    QSet<QString> seen;
    auto take = [&](const ListedPunch &p) {
        if (!seen.contains(p.text)) {
            seen.insert(p.text);
            list.append(p);
        }
    };
    std::optional<ListedPunch> firstOfNext;
    for (const QString &text : in.machinePunches) {
        const auto p = listedPunch(text);
        if (!p)
            continue;
        const QDate day = roundedDay(*p);
        if (day == in.day)
            take(*p);
        else if (night && day == next && (!firstOfNext || takenBefore(*p, *firstOfNext)))
            firstOfNext = p;
    }
    const QString dayText = in.day.toString(values::kDateFormat);
    const QString nextText = next.toString(values::kDateFormat);
    for (const HandPunch &h : in.handPunches) {
        const QString date = h.QkDate.trimmed();
        if (date == dayText || (night && date == nextText))
            if (const auto p = listedPunch(handPunchText(h)))
                take(*p);
    }
    if (firstOfNext)
        take(*firstOfNext);
    std::stable_sort(list.begin(), list.end(), takenBefore);
    return list;
}

QString slotText(int minute)
{
    return minute > 0 ? QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'))
                      : QString();
}

} // namespace

bool isNightShift(const Shift &shift)
{
    // Times compare as texts, as the shifts store them.
    return shift.ispass || shift.periods[2].itime > shift.periods[2].otime;
}

std::optional<RoundedPunch> roundedPunch(const QString &text)
{
    const auto p = listedPunch(text);
    if (!p)
        return std::nullopt;
    return RoundedPunch{roundedDay(*p), p->minute};
}

Money dayPart(int minutes, int dayMinutes)
{
    if (dayMinutes <= 0)
        return {};
    // Ten-thousandths, rounded half away from zero, in whole numbers.
    const qint64 scaled = 2 * qint64(std::abs(minutes)) * Money::Scale;
    const qint64 raw = (scaled + dayMinutes) / (2 * qint64(dayMinutes));
    return Money::fromRaw(minutes < 0 ? -raw : raw);
}

bool isExceptionDay(const DayFigures &f)
{
    return f.ChiDaoTimes > 0 || f.ZhaoTuiTimes > 0 || f.KuanGongday.raw() >= Money::Scale / 2;
}

DayFigures CalcEmployeeDay(const EmployeeDayInput &in)
{
    DayFigures f;
    Shift shift;
    if (in.shift)
        shift = *in.shift;
    else
        shift.Bc_times = 0; // a day without a shift has no minutes
    const bool night = in.shift && isNightShift(shift);
    const AttendanceTolerances &tol = in.tolerances;
    const int dayMinutes = shift.Bc_times;

    std::array<int, 3> itime{};
    std::array<int, 3> otime{};
    for (int k = 0; k < 3; ++k) {
        itime[k] = attendanceMinutes(shift.periods[k].itime);
        otime[k] = attendanceMinutes(shift.periods[k].otime);
    }

    // Each punch fills every empty slot whose window it falls in, in the
    // order start 1, end 1, start 2, … end 3; the first punch in a window
    // wins. Windows are plain minutes of the day; 00:00 is no punch.
    std::array<int, 3> start{};
    std::array<int, 3> end{};
    for (const ListedPunch &p : punchesOfDay(in, night)) {
        const int t = p.minute;
        if (t == 0)
            continue;
        for (int k = 0; k < 3; ++k) {
            const ShiftPeriod &period = shift.periods[k];
            if (period.lit && start[k] == 0 && t >= itime[k] - tol.I_F_MAX && t <= itime[k] + tol.I_B_MIN)
                start[k] = t;
            if (period.lot && end[k] == 0 && t >= otime[k] - tol.O_F_MIN && t <= otime[k] + tol.O_B_MAX)
                end[k] = t;
        }
    }

    int worked = 0;
    for (int k = 0; k < 3; ++k) {
        const ShiftPeriod &period = shift.periods[k];
        f.StartTime[k] = slotText(start[k]);
        f.EndTime[k] = slotText(end[k]);
        if (period.lit && period.lot) {
            if (k == 2 && night) {
                if (start[k] > 0 && end[k] > 0)
                    worked += 1440 + end[k] - start[k];
            } else if (start[k] > 0 && end[k] > start[k]) {
                worked += end[k] - start[k];
            }
        }
        if (period.lit && start[k] > 0 && start[k] - itime[k] > tol.I_B_MAX) {
            f.ChiDaoMinute += start[k] - itime[k];
            ++f.ChiDaoTimes;
        }
        if (period.lot && end[k] > 0 && otime[k] - end[k] > tol.O_F_MAX) {
            f.ZhaoTuiMinute += otime[k] - end[k];
            ++f.ZhaoTuiTimes;
        }
    }

    // Leave: each bill replaces the days and minutes of its kind.
    for (const DayLeave &l : in.leaves) {
        const bool vacation = l.isXiu.trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) != 0;
        Money days;
        int minutes = 0;
        if (l.LeaveState.trimmed() == QLatin1String("0")) {
            days = Money::fromYuan(1);
            minutes = dayMinutes;
        } else {
            minutes = std::max(0, attendanceMinutes(l.EndTime) - attendanceMinutes(l.StartTime));
            days = dayPart(minutes, dayMinutes);
        }
        (vacation ? f.XiuJiaday : f.QinJiaday) = days;
        (vacation ? f.XiuJiaTime : f.QinJiaTime) = minutes;
    }

    for (const DayOverTime &o : in.overTimes) {
        const int minutes = attendanceMinutes(o.JbEndTime) - attendanceMinutes(o.JbStartTime);
        const QString kind = o.JbTypeID.trimmed();
        if (kind == QStringLiteral("普通加班"))
            f.Jbtime1 += minutes;
        else if (kind == QStringLiteral("休息日加班"))
            f.Jbtime2 += minutes;
        else if (kind == QStringLiteral("节假日加班"))
            f.Jbtime3 += minutes;
    }

    // Worked time never reaches into the time the leave takes from the day.
    const int leaveMinutes = f.QinJiaTime + f.XiuJiaTime;
    f.WorkTime = std::max(0, std::min({worked, dayMinutes, std::max(0, dayMinutes - leaveMinutes)}));
    f.WorkDay = dayPart(f.WorkTime, dayMinutes);
    const Money absent = Money::fromYuan(1) - f.WorkDay - f.QinJiaday - f.XiuJiaday;
    f.KuanGongday = absent.isNegative() ? Money() : absent;
    return f;
}

} // namespace lumba::hr
