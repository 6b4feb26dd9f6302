/*
 * Edits one dismissal bill. The constructor builds the widgets, firstShown loads the dismissal
 * types and shows m_bill, and shownBill copies m_bill and lays every editable widget over it.
 * saveBill writes through StaffChanges and keeps the result in m_bill only on Done. The type combo
 * is keyed by name, not id, because the bill stores the type's name.
 */
#include "hr/ui/UntHR_DimissionDetail.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "hr/HrBaseData.h"
#include "hr/ui/HrBillWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lumba::hr {

TFrmHR_DimissionDetail::TFrmHR_DimissionDetail(AppContext &ctx, const Dimission &bill, bool isNew, QWidget *parent)
    : HrStaffBillEditor(ctx, parent, QStringLiteral("员工离职管理"), isNew), m_bill(bill)
{
    setObjectName(QStringLiteral("TFrmHR_DimissionDetail"));
    auto *page = new QVBoxLayout(TabSheet1);
    BillForm form(TabSheet1);
    addEmployeeFields(form);
    cbxDimissionType = form.add(QStringLiteral("离职性质"), new QComboBox(TabSheet1));
    cbxDimissionType->setObjectName(QStringLiteral("cbxDimissionType"));
    EdtMemo = form.add(QStringLiteral("离职原因"), new QLineEdit(TabSheet1));
    EdtMemo->setObjectName(QStringLiteral("EdtMemo"));
    EdtCreateDate = form.add(QStringLiteral("申请日期"), billDateEdit(TabSheet1, "EdtCreateDate"));
    EdtLeaveDate = form.add(QStringLiteral("离职日期"), billDateEdit(TabSheet1, "EdtLeaveDate"));
    chkAudit = form.add(QStringLiteral("是否生效"), new QCheckBox(TabSheet1));
    chkAudit->setObjectName(QStringLiteral("chkAudit"));
    EdtAuditDate = form.add(QStringLiteral("批准日期"), billDateEdit(TabSheet1, "EdtAuditDate", true));
    EdtAssessor = form.add(QStringLiteral("批准人"), new QLineEdit(TabSheet1));
    EdtAssessor->setObjectName(QStringLiteral("EdtAssessor"));
    page->addLayout(form.grid());
    page->addStretch(1);
}

void TFrmHR_DimissionDetail::firstShown()
{
    runQuietly(QStringLiteral("dismissal types"), [&] {
        for (const CodeItem &t : HrBaseData(db(), context().clock).items(CodeList::DismissalType))
            cbxDimissionType->addItem(t.name, t.name);
    });
    showBill(m_bill);
}

void TFrmHR_DimissionDetail::showBill(const Dimission &b)
{
    m_bill = b;
    const QDate today = context().clock.today();
    EdtEmployeSN->setText(b.EmployeSN);
    EdtEmployeName->setText(b.EmployeName);
    // A type no longer in the list (or the default one, before the list has
    // it) still shows as the bill holds it.
    if (!b.dimissionType.isEmpty() && cbxDimissionType->findData(b.dimissionType) < 0)
        cbxDimissionType->addItem(b.dimissionType, b.dimissionType);
    // After the fallback above, a non-empty type is always found. An empty type gives -1 and no
    // selection.
    cbxDimissionType->setCurrentIndex(cbxDimissionType->findData(b.dimissionType));
    EdtMemo->setText(b.Memo);
    showDate(EdtCreateDate, b.CreateDate, today);
    showDate(EdtLeaveDate, b.LeaveDate, today);
    chkAudit->setChecked(b.isAudit);
    showDate(EdtAuditDate, b.AuditDate, today);
    EdtAssessor->setText(b.Assessor);
}

Dimission TFrmHR_DimissionDetail::shownBill() const
{
    Dimission b = m_bill;
    // No selection stores an empty type; unlike the move editor, the bill's earlier type is not
    // kept.
    b.dimissionType = cbxDimissionType->currentIndex() < 0 ? QString() : cbxDimissionType->currentData().toString();
    b.Memo = EdtMemo->text().trimmed();
    b.CreateDate = dateOf(EdtCreateDate);
    b.LeaveDate = dateOf(EdtLeaveDate);
    // isAudit and the audit date are read independently; the audit date is taken whether or not
    // chkAudit is ticked.
    b.isAudit = chkAudit->isChecked();
    b.AuditDate = dateOf(EdtAuditDate);
    b.Assessor = EdtAssessor->text().trimmed();
    return b;
}

void TFrmHR_DimissionDetail::takeEmployee(const BillEmployee &e)
{
    Dimission b = shownBill();
    // The static takeEmployee needs no database, so no StaffChanges object is built here.
    StaffChanges::takeEmployee(b, e);
    showBill(b);
}

BillWrite TFrmHR_DimissionDetail::saveBill(Refusal *refusal)
{
    const Dimission b = shownBill();
    const BillWrite outcome = StaffChanges(db(), context().clock).saveDimission(b, isNew(), refusal);
    // m_bill changes only on a Done write, so after a refusal removeBill still uses the
    // dimissionSN of the bill as last shown.
    if (outcome == BillWrite::Done)
        m_bill = b;
    return outcome;
}

void TFrmHR_DimissionDetail::removeBill()
{
    // Deletes by the dimissionSN in m_bill, not by anything on the screen.
    StaffChanges(db(), context().clock).removeDimission(m_bill.dimissionSN);
}

} // namespace lumba::hr

#include "moc_UntHR_DimissionDetail.cpp"
