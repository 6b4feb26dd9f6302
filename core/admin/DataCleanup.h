#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace lumba {

class Db;

// Removal of business data after the system has gone live, and the wipe
// of the stock module's test data. Dates are business days; a day's rows
// are those whose date column lies on that day, with or without a time
// after the date, so the whole last day is always included.
namespace DataCleanup {

// Deletes one business day's front-desk and checkout rows in one
// transaction: the payment rows and settled bills of the day, the order
// lines and the hands (openings) stamped with that business day. Throws
// DbError; the day then stays whole.
void QB_DeleteBuziData(Db &db, const QDate &day);

// Writes the clean-up's log row. It runs inside the clean-up's transaction,
// so that a clean-up that fails and is rolled back leaves no log row.
using LogStep = std::function<void()>;

struct BusinessResult
{
    bool ok = true;
    int daysDone = 0;
    QDate failedDay; // the day that could not be deleted; the days before it are gone
    QString error;
};
// Runs QB_DeleteBuziData for every day from start to end, both included,
// and stops at the first day that fails. The log row is written with the
// first day: when that day fails nothing is deleted and nothing is logged.
BusinessResult clearBusinessDays(Db &db, const QDate &start, const QDate &end, const LogStep &log = {});

// Deletes wages, leave, stock business, award and punch rows dated from
// start to end (both days whole), all in one transaction. Throws DbError.
void clearWagesAndStock(Db &db, const QDate &start, const QDate &end, const LogStep &log = {});

// Deletes every stock bill, its lines and the stock change log and sets
// every stock figure to zero, in one transaction. Throws DbError.
void wipeStockTestData(Db &db, const LogStep &log = {});

} // namespace DataCleanup
} // namespace lumba
