#pragma once

#include <QString>

namespace lumba {

class Clock;
class Db;

// Readable numbers: a code, the date as yymmdd and the day's running
// counter, kept per code and day in Sys_Maxlsh ("KP2403050001"). The counter
// is written with four digits up to 999 and in full from 1000 on.
//
// Each call draws its number at once with one atomic statement, so two
// workstations asking at the same moment never get the same number. A call
// may run inside the caller's transaction: the number is then kept only
// when the caller commits, and other workstations drawing on the same
// counter wait until then. A number drawn and not used is lost (gaps).
// Database errors, a counter that does not hold a whole number and a date
// that is not "yyyy-MM-dd" throw DbError.

// The counter as written in a bill number: "0001" to "0999", then in full.
QString BillCounterText(qint64 counter);

// The number for the date "yyyy-MM-dd" (callers pass the business date).
// `period` ("day" or "only") is what the callers name; every number is dated.
QString GetBillNoOfDate(Db &db, const QString &code, const QString &dateText,
                        const QString &period = QStringLiteral("day"));
// The number for today's date of the clock service.
QString GetBillNo(Db &db, const Clock &clock, const QString &code, const QString &period = QStringLiteral("day"));
// The next value of an undated counter, as plain digits ("1", "2", ...).
QString GetNextSerial(Db &db, const QString &code);

} // namespace lumba
