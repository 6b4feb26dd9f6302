#pragma once

#include "hr/StaffChanges.h"
#include "hr/ui/HrStaffBillEditor.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace lumba::hr {

// The move editor ("员工调动管理") on one bill: the employee (with his
// present department and type), the new department and type, the date and
// the remark. Saving writes the bill and moves the employee at once.
class TFrmHR_DepartmentMoveDetail : public HrStaffBillEditor
{
    Q_OBJECT
public:
    TFrmHR_DepartmentMoveDetail(AppContext &ctx, const DepartmentMove &bill, bool isNew, QWidget *parent = nullptr);

    QPushButton *btnDepartment = nullptr;
    QLineEdit *EdtDepartmentName = nullptr;
    QLineEdit *EdtEmployeTypeName = nullptr;
    QLineEdit *EdtNewDepartmentName = nullptr;
    QComboBox *cbxNewEmployeType = nullptr;
    QDateEdit *EdtCreateDate = nullptr;
    QLineEdit *EdtMemo = nullptr;

    DepartmentMove shownBill() const;
    void btnDepartmentClick();

protected:
    void firstShown() override;
    void takeEmployee(const BillEmployee &e) override;
    BillWrite saveBill(Refusal *refusal) override;
    void removeBill() override;

private:
    void showBill(const DepartmentMove &bill);

    DepartmentMove m_bill;
};

} // namespace lumba::hr
