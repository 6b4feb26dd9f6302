/*
 * Fills in the parts of the shared finance record editor that belong to income and expense
 * records: the record type and payment method lists and where they sit among the base's fields,
 * the refusal check, the partner picker and the printed voucher. firstShow fills both lists before
 * the base's firstShow runs. Choosing a type copies it into the edited record and decides whether
 * the partner button shows. readOwnFields and showOwnFields carry the two lists between the
 * widgets and an InOutRecord, using each item's data as the key.
 */
#include "stock/ui/UntCW_InOutRecDetail.h"

#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "stock/FinanceCodes.h"
#include "stock/ui/FinanceWindows.h"
#include "stock/ui/UntCK_ChoiceProviderClient.h"
#include "stock/ui/UntCK_WarehouseChoice.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumba::stock {

TFrmCW_InOutRecDetail::TFrmCW_InOutRecDetail(AppContext &ctx, QWidget *parent) : FinanceRecordEditor(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCW_InOutRecDetail"));
    setWindowTitle(QStringLiteral("业务收支管理"));
    pgc->setTabText(0, QStringLiteral("业务收支管理"));
    resize(860, 560);
    QWidget *page = TabSheet1;
    cbInOutType = financeList(page, "cbInOutType");
    cbCheckType = financeList(page, "cbCheckType");
    // The amount widget comes from amountWithUnit and takes the field slot at row 2, column 1.
    QWidget *amount = amountWithUnit();

    // Fields sit two to a row, rows 0 to 7, left column 0 and right column 1; only the memo passes
    // a fifth argument, 3.
    addField(QStringLiteral("单号"), EdtBillID, 0, 0);
    addField(QStringLiteral("单据类型"), cbInOutType, 0, 1);
    addField(QStringLiteral("填单日期"), dtpCreateDate, 1, 0);
    addField(QStringLiteral("收/付款去向"), cbAccount, 1, 1);
    addField(QStringLiteral("收/付款方式"), cbCheckType, 2, 0);
    addField(QStringLiteral("收/付款金额"), amount, 2, 1);
    addField(QStringLiteral("记帐科目"), EdtKeMu, 3, 0);
    addField(QStringLiteral("摘要"), EdtZhaiYao, 3, 1);
    addField(QStringLiteral("往来单位"), EdtClient, 4, 0);
    addField(QStringLiteral("原始单号"), EdtYSDH, 4, 1);
    addField(QStringLiteral("经手人"), EdtAuditor, 5, 0);
    addField(QStringLiteral("审核人"), EdtAssessor, 5, 1);
    addField(QStringLiteral("审核日期"), dtpAuditDate, 6, 0);
    addField(QStringLiteral("操作员"), EdtOperator, 6, 1);
    addField(QStringLiteral("备注"), EdtMemo, 7, 0, 3);

    // activated is emitted only when the user picks an item, not when showOwnFields selects one,
    // so loading a record does not count as an edit.
    connect(cbInOutType, &QComboBox::activated, this, [this] { typeChosen(); });
    connect(cbCheckType, &QComboBox::activated, this, [this] { edited(); });
}

void TFrmCW_InOutRecDetail::firstShow()
{
    // Both lists come from one FinanceAccounts object; each item keeps its ID as item data, which
    // readOwnFields, findData and selectListKey look up.
    runQuietly(QStringLiteral("finance record editor lists"), [&] {
        FinanceAccounts lists(db(), context().session, context().clock);
        for (const InOutTypeRow &t : lists.recordEditorTypes())
            cbInOutType->addItem(t.InOutTypeName, t.InOutTypeID);
        for (const CheckTypeChoice &c : lists.recordCheckTypes())
            cbCheckType->addItem(c.CheckTypeName, c.CheckTypeID);
    });
    // The base's firstShow runs after the lists are filled.
    FinanceRecordEditor::firstShow();
}

QString TFrmCW_InOutRecDetail::refusal(const InOutRecord &r) const
{
    // The amount is checked as the text typed in EdtSumMoney, not as the value held in r.
    return recordRefusal(r, EdtSumMoney->text());
}

void TFrmCW_InOutRecDetail::typeChosen()
{
    // The record is marked edited first; then the type is written straight into editRecord so that
    // clientButtonShown judges the new type.
    edited();
    editRecord().InOutTypeID = cbInOutType->currentData().toString();
    editRecord().InOutTypeName = cbInOutType->currentText();
    btnClient->setVisible(clientButtonShown(editRecord()));
}

bool TFrmCW_InOutRecDetail::clientButtonShown(const InOutRecord &r) const
{
    // Only the type key decides whether the record has a partner to pick.
    return CashInOutType::hasPartner(r.InOutTypeID);
}

void TFrmCW_InOutRecDetail::pickClient()
{
    TFrmCK_ChoiceProviderClient picker(context(), this);
    // The picker's mode is the record's type key.
    picker.PartnerMode = editRecord().InOutTypeID;
    picker.ShowModal();
    // An empty ID or an empty name means nothing was picked, and the current partner stays.
    if (picker.PartnerID.isEmpty() || picker.PartnerName.isEmpty())
        return;
    setClient(picker.PartnerID, picker.PartnerName);
}

void TFrmCW_InOutRecDetail::readOwnFields(InOutRecord &r) const
{
    // With no current item (index below 0) the ID and name are stored empty.
    r.InOutTypeID = cbInOutType->currentIndex() >= 0 ? cbInOutType->currentData().toString() : QString();
    r.InOutTypeName = cbInOutType->currentIndex() >= 0 ? cbInOutType->currentText() : QString();
    r.CheckTypeID = cbCheckType->currentIndex() >= 0 ? cbCheckType->currentData().toString() : QString();
    r.CheckTypeName = cbCheckType->currentIndex() >= 0 ? cbCheckType->currentText() : QString();
}

void TFrmCW_InOutRecDetail::showOwnFields(const InOutRecord &r)
{
    // A record of a type no longer offered (stopped since) still shows it.
    if (!r.InOutTypeID.isEmpty() && cbInOutType->findData(r.InOutTypeID) < 0)
        cbInOutType->addItem(r.InOutTypeName, r.InOutTypeID);
    // The payment method gets the same treatment: an unknown key is appended with its name so the
    // select below can find it; an empty key is never added.
    if (!r.CheckTypeID.isEmpty() && cbCheckType->findData(r.CheckTypeID) < 0)
        cbCheckType->addItem(r.CheckTypeName, r.CheckTypeID);
    // Selection goes by the key stored as item data, not by the shown text.
    selectListKey(cbInOutType, r.InOutTypeID);
    selectListKey(cbCheckType, r.CheckTypeID);
}

void TFrmCW_InOutRecDetail::enableOwnFields(bool on)
{
    cbInOutType->setEnabled(on);
    cbCheckType->setEnabled(on);
}

QString TFrmCW_InOutRecDetail::typeShown() const
{
    return cbInOutType->currentText();
}

QStringList TFrmCW_InOutRecDetail::voucherLines() const
{
    // The voucher reads the widgets as they are now shown, not the saved record: the hotel name,
    // the title, a rule of 52 dashes, then one labelled line per field.
    return {QStringLiteral("  ") + stockSetting(context(), "HotelName"),
            QStringLiteral("  业务收支凭证"),
            QString(52, QLatin1Char('-')),
            QStringLiteral("流水单号:") + EdtBillID->text(),
            QStringLiteral("原始单号:") + EdtYSDH->text(),
            QStringLiteral("单据类型:") + cbInOutType->currentText(),
            QStringLiteral("收支金额:") + EdtSumMoney->text(),
            QStringLiteral("结算方式:") + cbCheckType->currentText(),
            QStringLiteral("收支帐户:") + cbAccount->currentText(),
            QStringLiteral("往来单位:") + EdtClient->text(),
            QStringLiteral("操 作 员:") + EdtOperator->text(),
            QStringLiteral("审 核 员:") + EdtAssessor->text(),
            QStringLiteral("经 手 人:") + EdtAuditor->text()};
}

} // namespace lumba::stock

#include "moc_UntCW_InOutRecDetail.cpp"
