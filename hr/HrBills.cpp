#include "hr/HrBills.h"

namespace lumba::hr {

MonthRange monthOf(const QDate &day)
{
    const QString month = day.toString(QStringLiteral("yyyy-MM-"));
    return {month + QStringLiteral("01"), month + QStringLiteral("31")};
}

} // namespace lumba::hr
