/*
 * Declares the income and expense record editor over the shared FinanceRecordEditor: two lists of
 * its own, record type and payment method, and the hooks the base calls for a new record, the
 * refusal check, auditing, the voucher and the partner picker.
 */
#pragma once

#include "stock/FinanceAccounts.h"
#include "stock/ui/FinanceRecordEditor.h"

namespace lumba::stock {

// The income and expense record editor ("业务收支管理").
class TFrmCW_InOutRecDetail : public FinanceRecordEditor
{
    Q_OBJECT
public:
    explicit TFrmCW_InOutRecDetail(AppContext &ctx, QWidget *parent = nullptr);

    QComboBox *cbInOutType = nullptr;
    QComboBox *cbCheckType = nullptr;

protected:
    void firstShow() override;
    // A new record starts as whatever FinanceBook::newRecord returns.
    InOutRecord newRow(FinanceBook &book) override { return book.newRecord(); }
    QString refusal(const InOutRecord &r) const override;
    QString auditQuestion() const override { return QStringLiteral("现在马上要审核出入帐吗?"); }
    // Record auditing is chosen here; auditQuestion above gives the question shown for it.
    AuditKind auditKind() const override { return AuditKind::Record; }
    QString voucherTitle() const override { return QStringLiteral("业务收支凭证"); }
    QStringList voucherLines() const override;
    void pickClient() override;
    bool clientButtonShown(const InOutRecord &r) const override;
    void readOwnFields(InOutRecord &r) const override;
    void showOwnFields(const InOutRecord &r) override;
    void enableOwnFields(bool on) override;
    QString typeShown() const override;

private:
    // Runs when the user picks a record type in cbInOutType.
    void typeChosen();
};

} // namespace lumba::stock
