#pragma once

#include "stock/ui/FinanceRecordEditor.h"

namespace lumba::stock {

// The employee loan editor ("员工借款"): a record of the fixed type YGJK,
// paid in cash from the chosen account to the chosen employee.
class TFrmCW_EmpInOutRecDetail : public FinanceRecordEditor
{
    Q_OBJECT
public:
    explicit TFrmCW_EmpInOutRecDetail(AppContext &ctx, QWidget *parent = nullptr);

protected:
    InOutRecord newRow(FinanceBook &book) override { return book.newLoan(); }
    QString refusal(const InOutRecord &r) const override;
    QString auditQuestion() const override { return QStringLiteral("现在马上要审核出帐吗?"); }
    AuditKind auditKind() const override { return AuditKind::Loan; }
    QString saveFirstText() const override { return QStringLiteral("请先保存,再新增!"); }
    QString voucherTitle() const override { return QStringLiteral("员工借款凭证"); }
    QStringList voucherLines() const override;
    void pickClient() override;
};

} // namespace lumba::stock
