#pragma once

#include <QDateTime>
#include <QString>
#include <stdexcept>

namespace lumba {

class Clock;
class Db;
class Prompter;

// A text that should hold a number and does not ("HH:mm" parts).
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &text)
        : std::runtime_error(QStringLiteral("'%1' is not a valid time").arg(text).toStdString()) {}
};

// The two programs that work out a business date differ in two points.
// Desk: the server's time becomes the program's clock, and the new business
// day begins at the very minute of DayStartTime. Kiosk: the server's time is
// only read (the kiosk's clock is left alone), and at the minute of
// DayStartTime it is still the previous business day. Each program sets its
// variant on its context, so every window it opens takes the same one.
enum class BusinessDateVariant { Desk, Kiosk };

// The message when the day start of the settings is not a time "HH:mm".
inline QString badDayStartMessage(BusinessDateVariant variant = BusinessDateVariant::Desk)
{
    return variant == BusinessDateVariant::Kiosk ? QStringLiteral("系统管理的系统设置\"日租起计时间\"不正确!")
                                                 : QStringLiteral("系统管理的系统设置\"营业日开始时间\"不正确!");
}

// The business date "yyyy-MM-dd" of a moment: its calendar date, or the day
// before when the moment's "HH:mm" is earlier than dayStartTime (compared as
// texts; for the kiosk also when it is the same minute). Empty when
// dayStartTime, trimmed, is not exactly a time "HH:mm".
QString BusinessDateOf(const QDateTime &moment, const QString &dayStartTime,
                       BusinessDateVariant variant = BusinessDateVariant::Desk);

// The calendar date "yyyy-MM-dd" on which a time of day "HH:mm" of a
// business date fell: the business date itself, or the day after when the
// time lies before dayStartTime (the small hours still count to the
// business day before). A time of day is always shown with this date, the
// business date on its own. The business date unchanged when either time
// is not a time "HH:mm" or the date is not a date.
QString CalendarDateOf(const QString &businessDate, const QString &hhmm, const QString &dayStartTime,
                       BusinessDateVariant variant = BusinessDateVariant::Desk);

// What the business date is worked out from: the program's variant, the
// DayStartTime of the front-desk settings row and the shift of the last
// login (ini Report/BanCiName, "n" when absent).
struct BusinessDaySettings
{
    BusinessDateVariant variant = BusinessDateVariant::Desk;
    QString dayStartTime;
    QString lastShift = QStringLiteral("n");
};

// Desk: takes the database server's time through the clock service (the
// PC clock is not set: the service keeps the server's time as an offset).
// Kiosk: reads the server's time without changing the clock, or the
// clock's time when the server gives none. Then works out the business
// date from the day start and gives the shift of the last login. A
// malformed day start shows its warning and answers false; buziDate then
// holds the calendar date and banCiName is left as it was. Database
// errors reach the caller (DbError).
bool GetBusinessDate(Db &db, Clock &clock, Prompter &prompter, const BusinessDaySettings &settings, QString &buziDate,
                     QString &banCiName);

// Minutes since midnight of "HH:mm"; 0 for an empty text. Throws
// ConversionError when the hour or minute part is not a number.
int HHMMToMinutes(const QString &hhmm);
// Minutes from the start to the end time of day; 1440 is added when the
// start is later than the end as text, equal times give 0. 0 when a part is
// not a number.
double MinutesBetween(const QString &start, const QString &end);
// Minutes from the moment (date "yyyy-MM-dd", time "HH:mm") to now; 0 when
// either does not convert.
double MinutesSince(const Clock &clock, const QString &date, const QString &time);
// Returns after ms milliseconds, handling the window events meanwhile.
void Delay(int ms);
// True for an empty text and for a valid time of day "HH:mm" (trailing
// blanks allowed); false for anything else.
bool IsValidHHMM(const QString &text);

} // namespace lumba
