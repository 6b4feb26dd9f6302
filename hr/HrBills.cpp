/*
 * Helpers for the HR bills: a month's date range as texts, and the SET list of an UPDATE.
 */
#include "hr/HrBills.h"

namespace lumba::hr {

MonthRange monthOf(const QDate &day)
{
    const QString month = day.toString(QStringLiteral("yyyy-MM-"));
    // Every month ends on "31", whatever its real length.
    return {month + QStringLiteral("01"), month + QStringLiteral("31")};
}

QString assignmentsOf(const QStringList &columns)
{
    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral(" = ?");
    return sets.join(QStringLiteral(", "));
}

} // namespace lumba::hr
