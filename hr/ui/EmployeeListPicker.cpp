#include "hr/ui/EmployeeListPicker.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/admin/ChoiceListDialog.h"

namespace lumba::hr {

EmployeeChoice EmployeeListPicker::pickEmployee(AppContext &ctx, QWidget *parent)
{
    Db &db = ctx.db();
    if (!db.tableExists(QStringLiteral("HR_Employe"))) {
        ctx.prompter.information(QStringLiteral("还没有员工资料!"));
        return {};
    }
    QList<QSqlRecord> employees;
    try {
        employees = db.rows(QStringLiteral("SELECT * FROM HR_Employe WHERE (isOnline IS NULL OR isOnline <> 'n') "
                                           "ORDER BY ShowOrder, EmployeSN"));
    } catch (const DbError &) {
        ctx.prompter.information(QStringLiteral("操作失败!"));
        return {};
    }
    ChoiceListDialog dlg(ctx.prompter, QStringLiteral("请选择员工"),
                         {{QStringLiteral("EmployeSN"), QStringLiteral("工号")},
                          {QStringLiteral("EmployeName"), QStringLiteral("姓名")},
                          {QStringLiteral("DepartmentName"), QStringLiteral("部门")},
                          {QStringLiteral("ShiftCardCode"), QStringLiteral("卡号")}},
                         employees, QStringLiteral("请选定一个员工!"), parent);
    if (dlg.exec() != QDialog::Accepted)
        return {};
    const QSqlRecord &r = dlg.chosen;
    return {r.value(QStringLiteral("HotelID")).toString(), r.value(QStringLiteral("EmployeSN")).toString(),
            r.value(QStringLiteral("EmployeName")).toString(), r.value(QStringLiteral("ShiftCardCode")).toString()};
}

} // namespace lumba::hr
