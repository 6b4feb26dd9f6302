/*
 * Base of the editors of bills that take effect when saved. The constructor wires 保存 and 删除, and
 * the first show calls the subclass's firstShown once. The employee button passes the picker's
 * choice to takeEmployee. Save and delete go through the shared helpers to the subclass's saveBill
 * and removeBill. m_isNew tells whether the bill is in the database yet.
 */
#include "hr/ui/HrStaffBillEditor.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "hr/ui/HrBillWidgets.h"
#include "hr/ui/HrPickers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace lumba::hr {

HrStaffBillEditor::HrStaffBillEditor(AppContext &ctx, QWidget *parent, const QString &caption, bool isNew)
    : TFrmPub_UntPopWin(ctx, parent), m_isNew(isNew)
{
    setWindowTitle(caption);
    pgc->setTabText(0, caption);
    resize(760, 420);
    connect(BtnSave, &QPushButton::clicked, this, &HrStaffBillEditor::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &HrStaffBillEditor::btnDelClick);
}

void HrStaffBillEditor::addEmployeeFields(BillForm &form)
{
    EdtEmployeSN = pickerField(TabSheet1, "EdtEmployeSN", "btnEmploye", &btnEmploye);
    // The box that holds the text box and its button goes into the form, not the text box alone.
    form.add(QStringLiteral("员工工号"), EdtEmployeSN->parentWidget());
    EdtEmployeName = form.add(QStringLiteral("员工姓名"), readOnlyField(TabSheet1, "EdtEmployeName"));
    connect(btnEmploye, &QPushButton::clicked, this, &HrStaffBillEditor::btnEmployeClick);
}

void HrStaffBillEditor::showEvent(QShowEvent *e)
{
    TFrmPub_UntPopWin::showEvent(e);
    if (m_shown)
        return;
    // The flag is set before firstShown, so later shows do not fill the lists again.
    m_shown = true;
    firstShown();
}

void HrStaffBillEditor::btnEmployeClick()
{
    const EmployeeChoice chosen = HrEmployeePicker().pickEmployee(context(), this);
    // A choice missing its number or its name is ignored, and the bill stays as it was.
    if (chosen.EmployeSN.isEmpty() || chosen.EmployeName.isEmpty())
        return;
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { takeEmployee(billEmployee(chosen)); });
}

void HrStaffBillEditor::BtnSaveClick()
{
    if (saveBillTold(*this, [&](Refusal *refusal) { return saveBill(refusal); }))
        m_isNew = false;
}

void HrStaffBillEditor::btnDelClick()
{
    // False because the editor always holds a bill, so core never sees an empty dataset.
    const auto deleted = deleteBillAsked(*this, false, [&] {
        // A new bill not yet saved only goes from the screen.
        if (!m_isNew)
            removeBill();
        // Done is reported in both cases, so deleteBillAsked gives no approved warning from this
        // editor.
        return BillWrite::Done;
    });
    if (deleted)
        close();
}

} // namespace lumba::hr

#include "moc_HrStaffBillEditor.cpp"
