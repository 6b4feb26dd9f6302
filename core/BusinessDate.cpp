/*
 * Works out business dates from a day-start time and the clock, and does minute arithmetic on
 * "HH:mm" texts. Times are compared as zero-padded texts, which order the same as the times
 * themselves. minutesOf and twoDigits parse the parts, IsValidHHMM checks the inputs, and
 * GetBusinessDate feeds the server or clock time and the settings into BusinessDateOf.
 */
#include "core/BusinessDate.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Prompter.h"

#include <QEventLoop>
#include <QTimer>

namespace lumba {

namespace {

// Takes whatever QString::toInt accepts, so the part's length and range are left to the callers.
bool twoDigits(const QString &part, int *value)
{
    bool ok = false;
    *value = part.toInt(&ok);
    return ok;
}

// First two characters as hours, last two as minutes.
bool minutesOf(const QString &hhmm, int *minutes)
{
    int h = 0;
    int m = 0;
    // "23:59" gives 1439; "9:05" fails, since its left two characters "9:" are not a number.
    if (!twoDigits(hhmm.left(2), &h) || !twoDigits(hhmm.right(2), &m))
        return false;
    *minutes = h * 60 + m;
    return true;
}

} // namespace

QString BusinessDateOf(const QDateTime &moment, const QString &dayStartTime, BusinessDateVariant variant)
{
    const QString d = dayStartTime.trimmed();
    // The length test also refuses an empty start, which IsValidHHMM alone lets through.
    if (d.length() != 5 || !IsValidHHMM(d))
        return {};
    const QString t = moment.toString(QStringLiteral("HH:mm"));
    QDate date = moment.date();
    // With start "06:00", a moment at "05:30" belongs to the day before; at "06:00" exactly the
    // desk keeps the date and the kiosk steps back.
    if (d > t || (variant == BusinessDateVariant::Kiosk && d == t))
        date = date.addDays(-1);
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString CalendarDateOf(const QString &businessDate, const QString &hhmm, const QString &dayStartTime,
                       BusinessDateVariant variant)
{
    const QString d = dayStartTime.trimmed();
    const QString t = hhmm.trimmed();
    const QDate date = QDate::fromString(businessDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid() || d.length() != 5 || t.length() != 5 || !IsValidHHMM(d) || !IsValidHHMM(t))
        return businessDate;
    // Time "02:00" with start "06:00" lies after midnight, so the calendar date is the business
    // date plus one day, the reverse of BusinessDateOf.
    if (d > t || (variant == BusinessDateVariant::Kiosk && d == t))
        return date.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

bool GetBusinessDate(Db &db, Clock &clock, Prompter &prompter, const BusinessDaySettings &settings, QString &buziDate,
                     QString &banCiName)
{
    const BusinessDateVariant variant = settings.variant;
    QDateTime now;
    if (variant == BusinessDateVariant::Kiosk) {
        // Only read: the kiosk's clock follows its own time source.
        now = db.serverNow();
        if (!now.isValid())
            now = clock.now();
    } else {
        // The server's time, kept by the clock service; when the server gives
        // none the clock goes on with the time it had.
        clock.followServer(db);
        now = clock.now();
    }
    const QString date = BusinessDateOf(now, settings.dayStartTime, variant);
    if (date.isEmpty()) {
        buziDate = now.date().toString(QStringLiteral("yyyy-MM-dd"));
        prompter.warning(badDayStartMessage(variant));
        return false;
    }
    buziDate = date;
    banCiName = settings.lastShift;
    return true;
}

int HHMMToMinutes(const QString &hhmm)
{
    if (hhmm.trimmed().isEmpty())
        return 0;
    int minutes = 0;
    if (!minutesOf(hhmm, &minutes))
        throw ConversionError(hhmm);
    return minutes;
}

double MinutesBetween(const QString &start, const QString &end)
{
    int s = 0;
    int e = 0;
    if (!minutesOf(start, &s) || !minutesOf(end, &e))
        return 0;
    // Start "23:30", end "00:15": 15 - 1410 + 1440 = 45 minutes.
    return start > end ? e - s + 1440 : e - s;
}

double MinutesSince(const Clock &clock, const QString &date, const QString &time)
{
    const QDateTime now = clock.now();
    int n = 0;
    int m = 0;
    if (!minutesOf(now.toString(QStringLiteral("HH:mm")), &n))
        return 0;
    try {
        m = HHMMToMinutes(time);
    } catch (const ConversionError &) {
        return 0;
    }
    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    if (date == today)
        return n - m;
    const QDate given = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (!given.isValid())
        return 0;
    // Each whole day between adds 1440: from 22:00 two days ago to 01:00 now gives 60 - 1320 +
    // 1440 + 1440 = 1620.
    return n - m + 1440 + double(given.daysTo(now.date()) - 1) * 1440;
}

void Delay(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    // The loop is the timer's context, so quit ends exec() once ms have passed.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool IsValidHHMM(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return true;
    const int l = trimmed.length();
    for (int i = 0; i < l; ++i) {
        const QChar c = text.at(i);
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(':'))
            return false;
    }
    if (l != 5 || text.at(2) != QLatin1Char(':'))
        return false;
    int h = 0;
    int m = 0;
    if (!twoDigits(text.left(2), &h) || !twoDigits(text.mid(3, 2), &m))
        return false;
    // Only ASCII digits with a colon at index 2 reach here; hours 0 to 23 and minutes 0 to 59
    // pass.
    return h >= 0 && h <= 23 && m >= 0 && m <= 59;
}

} // namespace lumba
