#pragma once

#include "hr/ui/AttendanceBillEditor.h"

class QComboBox;
class QSpinBox;

namespace lumba::hr {

// The overtime editor ("员工加班登记"): the employee from the picker, the
// kind, the date, the start and end within the day, the package tickets
// granted, the reason and the application date.
class TFrmKQ_OverTimeDetail : public AttendanceBillEditor<OverTimeBill>
{
    Q_OBJECT
public:
    TFrmKQ_OverTimeDetail(AppContext &ctx, RowTableModel<OverTimeBill> &rows, int currentRow, QWidget *parent = nullptr);

    QComboBox *cbxJbType = nullptr;
    QDateEdit *EdtJbDate = nullptr;
    QLineEdit *EdtStartTime = nullptr;
    QLineEdit *EdtEndTime = nullptr;
    QSpinBox *EdtTaoPiaoNumber = nullptr;

    OverTimeBill shownBill() const override;

protected:
    void fillLookups() override;
    void showFields(const OverTimeBill &b) override;
};

} // namespace lumba::hr
