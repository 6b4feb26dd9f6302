#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "hr/HrBills.h"

class QLineEdit;

namespace lumba::hr {

class BillForm;

// The editors of the bills that take effect when saved (department moves
// and dismissals) on one bill: the employee from the picker, 保存 through
// the bill's checks with "保存成功!" or "保存失败!", 删除 through core's
// confirmed delete, after which the editor closes.
class HrStaffBillEditor : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    HrStaffBillEditor(AppContext &ctx, QWidget *parent, const QString &caption, bool isNew);

    QPushButton *btnEmploye = nullptr;
    QLineEdit *EdtEmployeSN = nullptr;
    QLineEdit *EdtEmployeName = nullptr;

    bool isNew() const { return m_isNew; }

    void btnEmployeClick();
    void BtnSaveClick();
    void btnDelClick();

protected:
    // Adds the employee's number (with the picker's button) and name to the form.
    void addEmployeeFields(BillForm &form);
    // Fills the editor's lists, then shows the bill.
    virtual void firstShown() = 0;
    // Takes the chosen employee into the bill shown.
    virtual void takeEmployee(const BillEmployee &e) = 0;
    // Saves the bill shown (inserted while new); its checks refuse with `refusal`.
    virtual BillWrite saveBill(Refusal *refusal) = 0;
    // Deletes the saved bill.
    virtual void removeBill() = 0;
    void showEvent(QShowEvent *e) override;

private:
    bool m_isNew;
    bool m_shown = false;
};

} // namespace lumba::hr
