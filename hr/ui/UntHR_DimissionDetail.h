#pragma once

#include "hr/StaffChanges.h"
#include "hr/ui/HrStaffBillEditor.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace lumba::hr {

// The dismissal editor ("员工离职管理") on one bill. Saving writes the bill
// and takes the employee off the job at once, whether 是否生效 is ticked
// or not.
class TFrmHR_DimissionDetail : public HrStaffBillEditor
{
    Q_OBJECT
public:
    TFrmHR_DimissionDetail(AppContext &ctx, const Dimission &bill, bool isNew, QWidget *parent = nullptr);

    QComboBox *cbxDimissionType = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QDateEdit *EdtCreateDate = nullptr;
    QDateEdit *EdtLeaveDate = nullptr;
    QCheckBox *chkAudit = nullptr;
    QDateEdit *EdtAuditDate = nullptr;
    QLineEdit *EdtAssessor = nullptr;

    Dimission shownBill() const;

protected:
    void firstShown() override;
    void takeEmployee(const BillEmployee &e) override;
    BillWrite saveBill(Refusal *refusal) override;
    void removeBill() override;

private:
    void showBill(const Dimission &bill);

    Dimission m_bill;
};

} // namespace lumba::hr
