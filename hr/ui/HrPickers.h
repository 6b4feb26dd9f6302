#pragma once

#include "core/ui/Pickers.h"

namespace lumba::hr {

// The employee picker other areas get from the module registry.
class HrEmployeePicker final : public EmployeePicker
{
public:
    EmployeeChoice pickEmployee(AppContext &ctx, QWidget *parent) override;
    EmployeeChoice pickEmployee(AppContext &ctx, QWidget *parent, const QString &titleText) override;
};

// The department picker other areas get from the module registry.
class HrDepartmentPicker final : public DepartmentPicker
{
public:
    DepartmentChoice pickDepartment(AppContext &ctx, QWidget *parent) override;
};

} // namespace lumba::hr
