#pragma once

#include <QList>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::hr {

// One slice of a staff structure chart: a group and its head count.
struct StaffSlice
{
    QString label;
    int count = 0;
};

// The three views of the staff: by education, by employee type and by
// department, over every employee row of every company, on the job or not.
enum class StaffGrouping { Education, EmployeType, Department };

// The slices of one view: by education largest first, the other two
// smallest first (ties by label).
QList<StaffSlice> staffStructure(Db &db, StaffGrouping grouping);

} // namespace lumba::hr
