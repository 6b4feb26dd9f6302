/*
 * Sets up the employee loan editor on top of the shared finance record editor. The constructor
 * places the inherited fields on a form by row and column. refusal hands the record and the typed
 * amount to loanRefusal. pickClient fills the employee from an EmployeePicker service when one is
 * registered. voucherLines builds the text of the printed loan voucher.
 */
#include "stock/ui/UntCW_EmpInOutRecDetail.h"

#include "core/DataModules.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "stock/ui/UntCK_WarehouseChoice.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace lumba::stock {

TFrmCW_EmpInOutRecDetail::TFrmCW_EmpInOutRecDetail(AppContext &ctx, QWidget *parent) : FinanceRecordEditor(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCW_EmpInOutRecDetail"));
    setWindowTitle(QStringLiteral("员工借款"));
    pgc->setTabText(0, QStringLiteral("员工借款"));
    resize(860, 520);
    QWidget *page = TabSheet1;
    // The form shows amountWithUnit's widget in the amount cell, while refusal and voucherLines
    // read EdtSumMoney's text.
    QWidget *amount = amountWithUnit();

    addField(QStringLiteral("单号"), EdtBillID, 0, 0);
    addField(QStringLiteral("填单日期"), dtpCreateDate, 0, 1);
    addField(QStringLiteral("支出帐户"), cbAccount, 1, 0);
    addField(QStringLiteral("借款金额"), amount, 1, 1);
    addField(QStringLiteral("记帐科目"), EdtKeMu, 2, 0);
    addField(QStringLiteral("摘要"), EdtZhaiYao, 2, 1);
    addField(QStringLiteral("员工姓名"), EdtClient, 3, 0);
    addField(QStringLiteral("原始单号"), EdtYSDH, 3, 1);
    addField(QStringLiteral("经手人"), EdtAuditor, 4, 0);
    addField(QStringLiteral("审核人"), EdtAssessor, 4, 1);
    addField(QStringLiteral("审核日期"), dtpAuditDate, 5, 0);
    addField(QStringLiteral("操作员"), EdtOperator, 5, 1);
    addField(QStringLiteral("备注"), EdtMemo, 6, 0, 3);
}

QString TFrmCW_EmpInOutRecDetail::refusal(const InOutRecord &r) const
{
    // The amount is passed as its raw text, not a value parsed here, so loanRefusal checks exactly
    // what is in the field.
    return loanRefusal(r, EdtSumMoney->text());
}

void TFrmCW_EmpInOutRecDetail::pickClient()
{
    // When no picker is registered, the cashier is told that the 人事 area is not available and the
    // current employee stays as it is.
    EmployeePicker *picker = context().services().find<EmployeePicker>();
    if (!picker) {
        tellAreaNotYetAvailable(prompter(), QStringLiteral("人事"));
        return;
    }
    const EmployeeChoice e = picker->pickEmployee(context(), this);
    // If either the serial or the name is empty, for example when the choice was cancelled, the
    // current employee is left unchanged.
    if (e.EmployeSN.isEmpty() || e.EmployeName.isEmpty())
        return;
    setClient(e.EmployeSN, e.EmployeName);
}

QStringList TFrmCW_EmpInOutRecDetail::voucherLines() const
{
    // The voucher is headed by the HotelName stock setting, followed by a rule of 52 dashes. The
    // settlement line always reads cash, whatever account is chosen.
    return {QStringLiteral("  ") + stockSetting(context(), "HotelName"),
            QStringLiteral("  员工借款凭证"),
            QString(52, QLatin1Char('-')),
            QStringLiteral("流水单号:") + EdtBillID->text(),
            QStringLiteral("原始单号:") + EdtYSDH->text(),
            QStringLiteral("借款金额:") + EdtSumMoney->text(),
            QStringLiteral("结算方式:现金"),
            QStringLiteral("支出帐户:") + cbAccount->currentText(),
            QStringLiteral("员工姓名:") + EdtClient->text(),
            QStringLiteral("操 作 员:") + EdtOperator->text(),
            QStringLiteral("审 核 员:") + EdtAssessor->text(),
            QStringLiteral("经 手 人:") + EdtAuditor->text()};
}

} // namespace lumba::stock

#include "moc_UntCW_EmpInOutRecDetail.cpp"
