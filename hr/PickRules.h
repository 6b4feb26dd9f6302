#pragma once

#include "hr/HrRows.h"

#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::hr {

// The employee picker's choice: a typed number wins over the list; a
// number is looked up in every company, on the job or not.
struct EmployeePick
{
    enum class Outcome { Chosen, UnknownNumber, NothingListed };
    Outcome outcome = Outcome::NothingListed;
    std::optional<Employee> employee;

    static QString refusalText(Outcome o);
};
// `listed` is the grid's current row, null when the grid is empty.
EmployeePick chooseEmployee(Db &db, const QString &typedNumber, const Employee *listed);

// The department picker's choice: a typed help code wins (the first
// department by code when several share it), else the chosen tree node,
// which must be a department.
struct DepartmentPick
{
    enum class Outcome { Chosen, NothingChosen, NotFound };
    Outcome outcome = Outcome::NothingChosen;
    std::optional<Department> department;

    static QString refusalText(Outcome o);
};
DepartmentPick chooseDepartment(Db &db, const QString &helpCode, const QString &nodeKey);

} // namespace lumba::hr
