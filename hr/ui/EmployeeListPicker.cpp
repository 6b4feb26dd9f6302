/*
 * Lets the operator pick an employee in service from a list. employeesInService reads HR_Employe,
 * and pickEmployee puts the rows into a four-column model shown by ChoiceListDialog, then returns
 * the chosen row's choice.
 */
#include "hr/ui/EmployeeListPicker.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/admin/ChoiceListDialog.h"

namespace lumba::hr {

namespace {

struct EmployeeListRow
{
    EmployeeChoice choice;
    QString DepartmentName;
};

QList<EmployeeListRow> employeesInService(Db &db)
{
    QList<EmployeeListRow> out;
    // An employee counts as in service unless isOnline is 'n'; NULL counts as in service. Rows are
    // ordered by ShowOrder, then EmployeSN.
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT HotelID, EmployeSN, EmployeName, DepartmentName, ShiftCardCode FROM HR_Employe "
                                "WHERE (isOnline IS NULL OR isOnline <> 'n') ORDER BY ShowOrder, EmployeSN")))
        out.append({{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(4).toString()},
                    r.value(3).toString()});
    return out;
}

} // namespace

EmployeeChoice EmployeeListPicker::pickEmployee(AppContext &ctx, QWidget *parent)
{
    const auto employees =
        screenResult(ctx.prompter, QStringLiteral("操作失败!"), [&] { return employeesInService(ctx.db()); });
    // A failed read gives an empty choice.
    if (!employees)
        return {};
    using Model = RowTableModel<EmployeeListRow>;
    Model model({{QStringLiteral("工号"), [](const EmployeeListRow &e) -> Cell { return e.choice.EmployeSN; }},
                 {QStringLiteral("姓名"), [](const EmployeeListRow &e) -> Cell { return e.choice.EmployeName; }},
                 {QStringLiteral("部门"), [](const EmployeeListRow &e) -> Cell { return e.DepartmentName; }},
                 {QStringLiteral("卡号"), [](const EmployeeListRow &e) -> Cell { return e.choice.ShiftCardCode; }}},
                [](const EmployeeListRow &e) { return e.choice.EmployeSN; });
    model.setRows(*employees);
    ChoiceListDialog dlg(ctx.prompter, QStringLiteral("请选择员工"), &model, QStringLiteral("请选定一个员工!"), parent);
    // A cancelled dialog, or a chosen row outside the model, also gives an empty choice.
    if (dlg.exec() != QDialog::Accepted || !model.isRow(dlg.chosenRow))
        return {};
    return model.row(dlg.chosenRow).choice;
}

} // namespace lumba::hr
