/*
 * Accepts a punch's date-time text only in two fixed layouts: separators are checked at fixed
 * positions, each digit group is read into a number, and QDate and QTime decide whether the
 * numbers form a real moment.
 */
#include "hr/PunchTime.h"

namespace lumba::hr {

namespace {

// The number of the two (or four) digits at `at`; -1 when one is no digit.
int digitsAt(const QString &text, int at, int count)
{
    int n = 0;
    for (int i = at; i < at + count; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

} // namespace

std::optional<PunchMoment> readPunchTime(const QString &text)
{
    // "yyyy-MM-dd HH:mm" (16 characters) or "yyyy-MM-dd HH:mm:ss" (19).
    const int size = int(text.size());
    // The layout is checked first, so every digit group read later lies inside the text and
    // digitsAt never indexes past its end.
    if ((size != 16 && size != 19) || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-')
        || text.at(10) != QLatin1Char(' ') || text.at(13) != QLatin1Char(':')
        || (size == 19 && text.at(16) != QLatin1Char(':')))
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = size == 19 ? digitsAt(text, 17, 2) : 0;
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    // Impossible values such as 2023-02-30 or 24:00 give an invalid date or time here.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return PunchMoment{date, time};
}

} // namespace lumba::hr
