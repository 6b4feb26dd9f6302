#pragma once

#include "hr/LeaveBills.h"
#include "hr/ui/HrBillEditor.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTextEdit;

namespace lumba::hr {

// The leave editor ("请假登记"). Opened with "mod" the bill starts in edit,
// so that 新增, 前项 and 后项 wait until it is saved; 保存 with nothing
// changed writes and shows nothing. 审核 is shown to every operator and
// checks right 789 when pressed; pending edits pass the save checks first.
class TFrmHR_LeaveDetail : public HrBillEditor<LeaveBill, LeaveBills>
{
    Q_OBJECT
public:
    // On the list's rows, at the given row.
    TFrmHR_LeaveDetail(AppContext &ctx, RowTableModel<LeaveBill> &rows, int currentRow, QWidget *parent = nullptr);
    // On the one bill of AuditBillID ("DBXAudit").
    explicit TFrmHR_LeaveDetail(AppContext &ctx, QWidget *parent = nullptr);

    QPushButton *btnEmploye = nullptr;
    QLineEdit *EdtEmployeSN = nullptr;
    QLineEdit *EdtEmployeName = nullptr;
    QComboBox *cbxLeaveType = nullptr;
    QComboBox *cbxLeaveState = nullptr;
    QDateEdit *EdtCreateDate = nullptr;
    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QLineEdit *EdtStartTime = nullptr;
    QLineEdit *EdtEndTime = nullptr;
    QLineEdit *EdtReason = nullptr;
    QTextEdit *EdtMemo = nullptr;
    QLineEdit *EdtAuditor = nullptr;
    QDateEdit *EdtAuditDate = nullptr;
    QLineEdit *EdtOperator = nullptr;

    // The bill shown, with the controls' values.
    LeaveBill shownBill() const;

    void NewLeaveBill() { newBill(); }
    void ApplyAuditState() override;
    void btnPriorClick();
    void btnNextClick();
    void BtnSaveClick();
    void btnAuditClick();
    void btnEmployeClick();

protected:
    void fillLookups() override;
    void showFields(const LeaveBill &b) override;
    bool startsInEdit(const LeaveBill &b) const override { return !b.isAudit; }

private:
    void build();
    void moveTo(int row, const QString &refusal);
};

} // namespace lumba::hr
