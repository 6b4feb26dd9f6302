#pragma once

#include <QString>

namespace lumba {

class DbError;

// The program's log file: Log/<program>.log in the program folder, one line
// per entry with the time. Database failures are written with the statement
// that failed but never with its bound values, which may hold passwords or
// card numbers.
QString errorLogPath();
void logDbError(const QString &where, const DbError &error);
void logError(const QString &where, const QString &message);

} // namespace lumba
