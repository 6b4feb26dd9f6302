#pragma once

#include <QString>
#include <QStringList>

namespace lumba {
class Db;

// `count` consecutive numbers of the code for the date "yyyy-MM-dd", drawn
// with one statement whatever their number (as GetBillNoOfDate draws one),
// in ascending order; none for a count of 0. Database errors and a date
// that is not "yyyy-MM-dd" throw DbError.
QStringList GetBillNosOfDate(Db &db, const QString &code, const QString &dateText, int count);

} // namespace lumba
