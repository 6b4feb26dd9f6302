/*
 * Runs the HR employee and department choice dialogs modally. It returns what the operator picked
 * as plain choice values for other areas of the program.
 */
#include "hr/ui/HrPickers.h"
#include "hr/ui/UntHR_DepartmentChoice.h"
#include "hr/ui/UntHR_EmployeChoice.h"

namespace lumba::hr {

EmployeeChoice HrEmployeePicker::pickEmployee(AppContext &ctx, QWidget *parent)
{
    // The overload without a title passes an empty one.
    return pickEmployee(ctx, parent, QString());
}

EmployeeChoice HrEmployeePicker::pickEmployee(AppContext &ctx, QWidget *parent, const QString &titleText)
{
    TFrmHR_EmployeChoice dlg(ctx, parent);
    dlg.TitleText = titleText;
    dlg.ShowModal();
    // An empty EmployeSN means nothing was picked, so an empty choice is returned instead of the
    // dialog's other fields.
    if (dlg.EmployeSN.isEmpty())
        return {};
    return {dlg.HotelID, dlg.EmployeSN, dlg.EmployeName, dlg.ShiftCardCode, dlg.DepartmentSN, dlg.DepartmentName};
}

DepartmentChoice HrDepartmentPicker::pickDepartment(AppContext &ctx, QWidget *parent)
{
    TFrmHR_DepartmentChoice dlg(ctx, parent);
    dlg.ShowModal();
    // The department dialog's fields are returned as they stand, with no check for an empty pick.
    return {dlg.HotelID, dlg.DepartmentSN, dlg.DepartmentName};
}

} // namespace lumba::hr
