/*
 * Edits the tip, invoice and gift-voucher amounts of the bill named by CKSN, which the caller sets
 * before showing. The first show loads the stored Fees into the three money fields. OK reads all
 * three fields back and saves them, and accepts only when both the reading and the saving succeed.
 * Close rejects without storing anything.
 */
#include "core/ui/dialogs/UntPub_ChangeFeeMoney.h"
#include "core/ui/ScreenAction.h"
#include "core/Db.h"
#include "core/ui/dialogs/MoneyEdit.h"
#include "core/Prompter.h"
#include "core/dialogs/SharedDialogData.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba {

TFrmPub_ChangeFeeMoney::TFrmPub_ChangeFeeMoney(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmPub_ChangeFeeMoney"));
    setWindowTitle(QStringLiteral("小费/发票/赠劵"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(QStringLiteral("客人结帐后再给小费、要求开发票或赠送劵时,在此修改本单的金额。"), this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #8a4b08;"));
    layout->addWidget(note);

    auto *grid = new QGridLayout;
    QFont big = font();
    big.setPointSize(big.pointSize() + 3);
    EdtFeeMoney = new TMoneyEdit(this);
    EdtFeeMoney->setObjectName(QStringLiteral("EdtFeeMoney"));
    EdtInvoiceMoney = new TMoneyEdit(this);
    EdtInvoiceMoney->setObjectName(QStringLiteral("EdtInvoiceMoney"));
    EdtOutGiftsMoney = new TMoneyEdit(this);
    EdtOutGiftsMoney->setObjectName(QStringLiteral("EdtOutGiftsMoney"));
    // Each entry becomes one grid row: the caption in column 0, the field in column 1 and the "元"
    // unit in column 2, all in the larger font.
    const QList<QPair<QString, TMoneyEdit *>> rows = {{QStringLiteral("余额小费"), EdtFeeMoney},
                                                      {QStringLiteral("发票"), EdtInvoiceMoney},
                                                      {QStringLiteral("赠劵"), EdtOutGiftsMoney}};
    int r = 0;
    for (const auto &[caption, edit] : rows) {
        auto *label = new QLabel(caption, this);
        auto *unit = new QLabel(QStringLiteral("元"), this);
        for (QWidget *w : std::initializer_list<QWidget *>{label, unit, edit})
            w->setFont(big);
        edit->setMinimumSize(180, 34);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(unit, r, 2);
        ++r;
    }
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnClose = new QPushButton(QStringLiteral(" 关 闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // autoDefault is turned off so that Enter in a money field presses neither button.
    for (QPushButton *b : {btnOk, btnClose}) {
        b->setAutoDefault(false);
        b->setMinimumSize(100, 36);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &TFrmPub_ChangeFeeMoney::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmPub_ChangeFeeMoney::btnCloseClick);
}

void TFrmPub_ChangeFeeMoney::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    // The Fees defaults remain when the load throws or finds no stored row, and the fields then
    // show those defaults.
    SharedDialogData::Fees fees;
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        if (const auto stored = SharedDialogData::loadFees(db(), CKSN))
            fees = *stored;
    }, Prompter::Icon::Error);
    // The fields are filled outside the screen action, so they are set even after a load error.
    EdtFeeMoney->setValue(fees.FeeMoney);
    EdtInvoiceMoney->setValue(fees.InvoiceMoney);
    EdtOutGiftsMoney->setValue(fees.OutGiftsMoney);
    EdtFeeMoney->setFocus();
}

void TFrmPub_ChangeFeeMoney::btnOkClick()
{
    SharedDialogData::Fees fees;
    // The && chain stops at the first field that cannot be read, and then nothing is saved. An
    // unreadable amount and a failed save both produce the same message.
    const bool read = EdtFeeMoney->value(&fees.FeeMoney) && EdtInvoiceMoney->value(&fees.InvoiceMoney)
                      && EdtOutGiftsMoney->value(&fees.OutGiftsMoney);
    bool stored = false;
    if (read) {
        // runQuietly's result decides acceptance: it is false when saveFees failed.
        stored = runQuietly(QStringLiteral("修改小费/发票/赠劵出错!"), [&] { SharedDialogData::saveFees(db(), CKSN, fees); });
    }
    if (!stored) {
        prompter().information(QStringLiteral("修改小费/发票/赠劵出错!"));
        return;
    }
    // Acceptance comes only after the amounts are stored, so a caller that sees the dialog
    // accepted can rely on the new values being saved.
    accept();
}

void TFrmPub_ChangeFeeMoney::btnCloseClick()
{
    reject();
}

} // namespace lumba

#include "moc_UntPub_ChangeFeeMoney.cpp"
