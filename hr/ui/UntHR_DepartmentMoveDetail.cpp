/*
 * Edits one department-move bill. The constructor lays out the employee fields, the present
 * department and type (read-only), a department picker, a type combo, the date and the remark.
 * firstShown fills the type list and then shows the bill. m_bill holds the bill as last shown or
 * saved, and shownBill lays the editable widgets over a copy of it, so the new department, which
 * no editable widget holds, comes from m_bill. Employee and department picks change that copy
 * through StaffChanges and are shown back with showBill, and saveBill keeps the copy only when the
 * write returns Done.
 */
#include "hr/ui/UntHR_DepartmentMoveDetail.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "hr/HrBaseData.h"
#include "hr/ui/HrBillWidgets.h"
#include "hr/ui/HrPickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::hr {

TFrmHR_DepartmentMoveDetail::TFrmHR_DepartmentMoveDetail(AppContext &ctx, const DepartmentMove &bill, bool isNew,
                                                         QWidget *parent)
    : HrStaffBillEditor(ctx, parent, QStringLiteral("员工调动管理"), isNew), m_bill(bill)
{
    setObjectName(QStringLiteral("TFrmHR_DepartmentMoveDetail"));
    auto *page = new QVBoxLayout(TabSheet1);
    BillForm form(TabSheet1);
    addEmployeeFields(form);
    EdtDepartmentName = form.add(QStringLiteral("原部门"), readOnlyField(TabSheet1, "EdtDepartmentName"));
    EdtEmployeTypeName = form.add(QStringLiteral("原员工类别/职位"), readOnlyField(TabSheet1, "EdtEmployeTypeName"));
    // The picker field sits in a container with its button, so the form row takes that container
    // (the line edit's parent widget). btnDepartment is set through the out pointer.
    EdtNewDepartmentName = pickerField(TabSheet1, "EdtNewDepartmentName", "btnDepartment", &btnDepartment);
    form.add(QStringLiteral("新部门"), EdtNewDepartmentName->parentWidget());
    cbxNewEmployeType = form.add(QStringLiteral("新员工类别/职位"), new QComboBox(TabSheet1));
    cbxNewEmployeType->setObjectName(QStringLiteral("cbxNewEmployeType"));
    EdtCreateDate = form.add(QStringLiteral("调动时间"), billDateEdit(TabSheet1, "EdtCreateDate"));
    EdtMemo = form.add(QStringLiteral("批准审核意见"), new QLineEdit(TabSheet1), 2);
    EdtMemo->setObjectName(QStringLiteral("EdtMemo"));
    page->addLayout(form.grid());
    page->addStretch(1);
    connect(btnDepartment, &QPushButton::clicked, this, &TFrmHR_DepartmentMoveDetail::btnDepartmentClick);
}

void TFrmHR_DepartmentMoveDetail::firstShown()
{
    // Each item stores the type's id as data, which showBill matches against NewEmployeTypeID. The
    // list must be filled before showBill runs, or that match finds nothing.
    runQuietly(QStringLiteral("employee types"), [&] {
        for (const CodeItem &t : HrBaseData(db(), context().clock).items(CodeList::EmployeType))
            cbxNewEmployeType->addItem(t.name, t.id);
    });
    showBill(m_bill);
}

void TFrmHR_DepartmentMoveDetail::showBill(const DepartmentMove &b)
{
    m_bill = b;
    EdtEmployeSN->setText(b.EmployeSN);
    EdtEmployeName->setText(b.EmployeName);
    EdtDepartmentName->setText(b.DepartmentName);
    EdtEmployeTypeName->setText(b.EmployeTypeName);
    EdtNewDepartmentName->setText(b.NewDepartmentName);
    // findData gives -1 for an empty or unknown id, which leaves the combo with no selection.
    cbxNewEmployeType->setCurrentIndex(cbxNewEmployeType->findData(b.NewEmployeTypeID));
    showDate(EdtCreateDate, b.CreateDate, context().clock.today());
    EdtMemo->setText(b.Memo);
}

DepartmentMove TFrmHR_DepartmentMoveDetail::shownBill() const
{
    DepartmentMove b = m_bill;
    // With no selection (index -1) the bill keeps the type it already held, so opening and saving
    // a bill whose type is not in the list does not wipe that type out.
    if (cbxNewEmployeType->currentIndex() >= 0) {
        b.NewEmployeTypeID = cbxNewEmployeType->currentData().toString();
        b.NewEmployeTypeName = cbxNewEmployeType->currentText();
    }
    b.CreateDate = dateOf(EdtCreateDate);
    b.Memo = EdtMemo->text().trimmed();
    return b;
}

void TFrmHR_DepartmentMoveDetail::takeEmployee(const BillEmployee &e)
{
    // The screen is read first so that edits made before an employee is picked survive
    // takeEmployee and the redisplay.
    DepartmentMove b = shownBill();
    StaffChanges(db(), context().clock).takeEmployee(b, e);
    showBill(b);
}

void TFrmHR_DepartmentMoveDetail::btnDepartmentClick()
{
    const DepartmentChoice chosen = HrDepartmentPicker().pickDepartment(context(), this);
    // An empty DepartmentSN means the picker was cancelled, and the bill is left as it is.
    if (chosen.DepartmentSN.isEmpty())
        return;
    DepartmentMove b = shownBill();
    // The department's hotel, number and name go onto the bill copy; shownBill never reads
    // EdtNewDepartmentName, so this copy, kept in m_bill by showBill, is where they live.
    StaffChanges::takeDepartment(b, chosen.HotelID, chosen.DepartmentSN, chosen.DepartmentName);
    showBill(b);
}

BillWrite TFrmHR_DepartmentMoveDetail::saveBill(Refusal *refusal)
{
    const DepartmentMove b = shownBill();
    const BillWrite outcome = StaffChanges(db(), context().clock).saveMove(b, isNew(), refusal);
    // m_bill changes only on Done, so a refused or failed save leaves the last shown bill in place
    // for removeBill and later reads.
    if (outcome == BillWrite::Done)
        m_bill = b;
    return outcome;
}

void TFrmHR_DepartmentMoveDetail::removeBill()
{
    // Deletes by the MoveSN held in m_bill, not by anything read from the screen.
    StaffChanges(db(), context().clock).removeMove(m_bill.MoveSN);
}

} // namespace lumba::hr

#include "moc_UntHR_DepartmentMoveDetail.cpp"
