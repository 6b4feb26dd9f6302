/*
 * Counts the HR_Employe rows for each value of one grouping column and returns the groups as chart
 * slices, sorted by head count.
 */
#include "hr/StaffStructure.h"
#include "core/Db.h"

#include <QSqlRecord>
#include <algorithm>

namespace lumba::hr {

QList<StaffSlice> staffStructure(Db &db, StaffGrouping grouping)
{
    // Any grouping other than Education and EmployeType falls through to DepartmentName.
    const QString column = grouping == StaffGrouping::Education     ? QStringLiteral("KulturLevel")
                           : grouping == StaffGrouping::EmployeType ? QStringLiteral("EmployeTypeName")
                                                                    : QStringLiteral("DepartmentName");
    QList<StaffSlice> slices;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT ") + column + QStringLiteral(", COUNT(*) AS PersonNumber FROM HR_Employe GROUP BY ")
                                       + column))
        slices.append({r.value(0).toString(), r.value(1).toInt()});
    const bool descending = grouping == StaffGrouping::Education;
    // Education sorts by count descending and the others ascending, with equal counts ordered by
    // label. For example, B 5, C 3, A 3 sorts as A 3, C 3, B 5 ascending and B 5, A 3, C 3
    // descending.
    std::sort(slices.begin(), slices.end(), [descending](const StaffSlice &a, const StaffSlice &b) {
        if (a.count != b.count)
            return descending ? a.count > b.count : a.count < b.count;
        return a.label < b.label;
    });
    return slices;
}

} // namespace lumba::hr
