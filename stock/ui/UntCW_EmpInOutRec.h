#pragma once

#include "stock/ui/FinanceRecordList.h"

class QDateEdit;
class QLineEdit;

namespace lumba::stock {

// The employee loans ("员工借款"): the month's loans of the store, and a
// search by employee and dates.
class TFrmCW_EmpInOutRec : public FinanceRecordList
{
    Q_OBJECT
public:
    explicit TFrmCW_EmpInOutRec(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *EdtEmploye = nullptr;
    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    QPushButton *btnFind = nullptr;

    void LoadLoans();
    void btnFindClick();

protected:
    void firstShow() override;
    FinanceRecordEditor *makeEditor() override;
    QString emptyListText() const override { return QStringLiteral("资料为空!"); }
};

} // namespace lumba::stock
