#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace lumba::hr {

// The moment of a punch.
struct PunchMoment
{
    QDate date;
    QTime time;
};

// Reads a punch's date and time as the time clock hands it over and the
// punch table keeps it: "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd HH:mm",
// nothing else (no blanks around it, two digits everywhere but the year).
// Collection stores only what this accepts and the daily attendance reads
// punches with it, so every stored punch is read. Empty when the text is
// not such a date and time.
std::optional<PunchMoment> readPunchTime(const QString &text);

} // namespace lumba::hr
