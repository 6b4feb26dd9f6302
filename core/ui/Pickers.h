#pragma once

#include "core/Money.h"

#include <QString>
#include <QtGlobal>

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
    QString DepartmentSN;
    QString DepartmentName;
};

class EmployeePicker
{
public:
    virtual ~EmployeePicker() = default;
    virtual EmployeeChoice pickEmployee(AppContext &ctx, QWidget *parent) = 0;
    // With the text of the picker's title bar; a picker without a title
    // bar of its own ignores it.
    virtual EmployeeChoice pickEmployee(AppContext &ctx, QWidget *parent, const QString &titleText)
    {
        Q_UNUSED(titleText);
        return pickEmployee(ctx, parent);
    }
};

// Picks a department (the HR area provides it). An empty DepartmentSN
// means the operator abandoned the choice.
struct DepartmentChoice
{
    QString HotelID;
    QString DepartmentSN;
    QString DepartmentName;
};

class DepartmentPicker
{
public:
    virtual ~DepartmentPicker() = default;
    virtual DepartmentChoice pickDepartment(AppContext &ctx, QWidget *parent) = 0;
};

// Picks a warehouse (the stock area provides it). An empty WarehouseID
// means the operator abandoned the choice; HotelID is the branch that
// owns the chosen warehouse.
struct WarehouseChoice
{
    QString WarehouseID;
    QString WarehouseName;
    QString HotelID;
};

class WarehousePicker
{
public:
    virtual ~WarehousePicker() = default;
    virtual WarehouseChoice pickWarehouse(AppContext &ctx, QWidget *parent) = 0;
};

// Picks one sellable item (the front desk provides it): a service item, a
// bar good, a set item or a timed item, as the caller's mode offers them
// ("BindItem", "ItemBindItem", "DishSet", "TePrice", "JiCiCard",
// "CardBindItem", "TaoPiao", "ALL" or empty). The choice is made when
// ItemID, ItemName and ItemKind are all non-empty.
struct ItemChoice
{
    QString ItemID;
    QString ItemName;
    QString ItemKind; // NOR, WAT, SET or TIM
    QString UnitID;
    Money ItemPrice;
    bool chosen() const { return !ItemID.isEmpty() && !ItemName.isEmpty() && !ItemKind.isEmpty(); }
};

class ItemPicker
{
public:
    virtual ~ItemPicker() = default;
    virtual ItemChoice pickItem(AppContext &ctx, QWidget *parent, const QString &choiceMode) = 0;
};

// Picks a stock good (the stock area provides it) in the caller's mode
// ("PL": ingredients of items, every goods type; the stock bills pass "0",
// without the front desk's stock items). A bill that names its warehouse
// passes it, and the list then shows that warehouse's goods and stock;
// without one it shows every goods item with its total. An empty GoodsID
// means the operator abandoned the choice.
struct GoodsChoice
{
    QString GoodsID;
    QString GoodsName;
    QString UnitID; // the stock unit
};
class GoodsPicker
{
public:
    virtual ~GoodsPicker() = default;
    virtual GoodsChoice pickGoods(AppContext &ctx, QWidget *parent, const QString &choiceMode,
                                  const WarehouseChoice &warehouse = {}) = 0;
};

// Picks a finance subject ("km") or a summary text ("zy") (the finance
// area provides it). The choice is made when both are non-empty.
struct SubjectChoice
{
    QString ChosenID;
    QString ChosenName;
};

class SubjectPicker
{
public:
    virtual ~SubjectPicker() = default;
    virtual SubjectChoice pickSubject(AppContext &ctx, QWidget *parent, const QString &choiceMode) = 0;
};

// Picks a client (customer service provides it) from the four registers:
// a member card ("MemberCard", code CardCode), a non-member ("NorClient",
// ClientServiceID), an on-account client ("GuaZhang", WldwID) or a
// business card ("CallCard", CardCode). The mode names the caller ("ALL",
// "JiFenProduct" or empty) and changes nothing the operator sees.
// ClientText joins name, code and kind with "#" in that order (the order
// the picker itself gives, which the openings store as it stands); the
// name is also its own field, so that nobody splits the text (a name may
// hold "#"). All four are empty when the operator abandoned the choice.
struct ClientChoice
{
    QString ClientKind;
    QString ClientCode;
    QString ClientText;
    QString ClientName;
};

class ClientPicker
{
public:
    virtual ~ClientPicker() = default;
    virtual ClientChoice pickClient(AppContext &ctx, QWidget *parent, const QString &mode) = 0;
};

} // namespace lumba
