#pragma once

#include "core/ui/Pickers.h"

namespace lumba::hr {

// The employees in service in a list to choose from.
class EmployeeListPicker final : public EmployeePicker
{
public:
    EmployeeChoice pickEmployee(AppContext &ctx, QWidget *parent) override;
};

} // namespace lumba::hr
