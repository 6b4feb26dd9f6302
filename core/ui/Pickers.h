#pragma once

#include <QString>

class QWidget;

namespace lumba {

class AppContext;

// Picks an employee (the HR area provides it). An empty EmployeSN means
// the operator abandoned the choice.
struct EmployeeChoice
{
    QString HotelID;
    QString EmployeSN;
    QString EmployeName;
    QString ShiftCardCode;
};

class EmployeePicker
{
public:
    virtual ~EmployeePicker() = default;
    virtual EmployeeChoice pickEmployee(AppContext &ctx, QWidget *parent) = 0;
};

// Picks a warehouse (the stock area provides it). An empty WarehouseID
// means the operator abandoned the choice.
struct WarehouseChoice
{
    QString WarehouseID;
    QString WarehouseName;
};

class WarehousePicker
{
public:
    virtual ~WarehousePicker() = default;
    virtual WarehouseChoice pickWarehouse(AppContext &ctx, QWidget *parent) = 0;
};

} // namespace lumba
