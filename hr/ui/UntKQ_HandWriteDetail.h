#pragma once

#include "hr/ui/AttendanceBillEditor.h"

class QComboBox;

namespace lumba::hr {

// The hand-punch editor ("手工签卡登记"): the employee from the picker, the
// kind, the punch's date and time as typed, the reason and the application
// date; the approver and date show once the bill is approved.
class TFrmKQ_HandWriteDetail : public AttendanceBillEditor<HandWriteBill>
{
    Q_OBJECT
public:
    TFrmKQ_HandWriteDetail(AppContext &ctx, RowTableModel<HandWriteBill> &rows, int currentRow, QWidget *parent = nullptr);

    QComboBox *cbxQkType = nullptr;
    QLineEdit *EdtQkDate = nullptr;
    QLineEdit *EdtQkTime = nullptr;

    HandWriteBill shownBill() const override;

protected:
    void fillLookups() override;
    void showFields(const HandWriteBill &b) override;
};

} // namespace lumba::hr
