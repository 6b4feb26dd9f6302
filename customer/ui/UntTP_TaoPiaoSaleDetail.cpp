/*
 * Builds the ticket sale dialog on TicketSaleDialog's shared form: a type row, the number range,
 * two total buttons, count and amount, and the business number. The total buttons ask TicketSale
 * for the count and price of the range, for sale or refund, and write them into the form. The
 * confirm buttons build a SaleConfirmRequest from the form, the dialog's record, business date and
 * shift, and hand the outcome to finishConfirm. Both paths first need the cash ledger; when
 * ledgerOrTell returns null, nothing is computed or posted.
 */
#include "customer/ui/UntTP_TaoPiaoSaleDetail.h"

#include "core/AccountLedger.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "customer/ui/TicketWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace lumba::customer {

TFrmTP_TaoPiaoSaleDetail::TFrmTP_TaoPiaoSaleDetail(AppContext &ctx, QWidget *parent) : TicketSaleDialog(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmTP_TaoPiaoSaleDetail"));
    setWindowTitle(QStringLiteral("套票销售"));
    // Enter moves on only from the two numbers.
    setEnterMovesFocus(false);
    // There is no separate save: btnDel, renamed "销售确定", confirms the sale through btnDelClick.
    BtnSave->hide();
    btnDel->setText(QStringLiteral("销售确定"));
    btnTuiPiao = insertBarButton(Panel1, BtnExit, QStringLiteral("btnTuiPiao"), QStringLiteral("退票确定"));
    pgc->setTabText(0, QStringLiteral("套票銷售"));

    QWidget *page = TabSheet1;
    // This file fills rows 1 to 3 and passes row 4 to endSaleForm, so the rows placed here must
    // stay between the type row and the business number.
    QGridLayout *grid = beginSaleForm(QStringLiteral("套票类型"));

    EdtStartCode = ticketBox(page, "EdtStartCode");
    EdtEndCode = ticketBox(page, "EdtEndCode");
    formLabel(grid, QStringLiteral("套票编号从"), 1, 0);
    auto *numbers = new QHBoxLayout;
    numbers->addWidget(EdtStartCode, 1);
    numbers->addWidget(new QLabel(QStringLiteral("-")));
    numbers->addWidget(EdtEndCode, 1);
    grid->addLayout(numbers, 1, 1, 1, 3);

    btnWriteToCard = new QPushButton(QStringLiteral("销售->合计套票张数和应收金额"), page);
    btnWriteToCard->setObjectName(QStringLiteral("btnWriteToCard"));
    btnTuiPiaoHeJi = new QPushButton(QStringLiteral("退票->合计套票张数和应付金额"), page);
    btnTuiPiaoHeJi->setObjectName(QStringLiteral("btnTuiPiaoHeJi"));
    auto *totals = new QHBoxLayout;
    for (QPushButton *b : {btnWriteToCard, btnTuiPiaoHeJi}) {
        b->setMinimumHeight(40);
        totals->addWidget(b);
    }
    grid->addLayout(totals, 2, 1, 1, 3);

    EdtCount = ticketBox(page, "EdtCount", true);
    EdtCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EdtMoney = moneyBox(page, "EdtMoney");
    formLabel(grid, QStringLiteral("套票张数"), 3, 0);
    grid->addWidget(EdtCount, 3, 1);
    formLabel(grid, QStringLiteral("销售/退票金额"), 3, 2);
    grid->addWidget(EdtMoney, 3, 3);

    endSaleForm(grid, 4, QStringLiteral("业务单号"));

    connect(btnWriteToCard, &QPushButton::clicked, this, &TFrmTP_TaoPiaoSaleDetail::btnWriteToCardClick);
    connect(btnTuiPiaoHeJi, &QPushButton::clicked, this, &TFrmTP_TaoPiaoSaleDetail::btnTuiPiaoHeJiClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmTP_TaoPiaoSaleDetail::btnDelClick);
    connect(btnTuiPiao, &QPushButton::clicked, this, &TFrmTP_TaoPiaoSaleDetail::btnTuiPiaoClick);
    // EdtStartCodeKeyDown, EdtEndCodeKeyDown: Enter goes on to the end
    // number, then to the amount.
    connect(EdtStartCode, &QLineEdit::returnPressed, this, &TFrmTP_TaoPiaoSaleDetail::EdtStartCodeKeyDown);
    connect(EdtEndCode, &QLineEdit::returnPressed, this, &TFrmTP_TaoPiaoSaleDetail::EdtEndCodeKeyDown);
    resize(760, 480);
}

void TFrmTP_TaoPiaoSaleDetail::firstShow()
{
    FormShow();
}

void TFrmTP_TaoPiaoSaleDetail::FormShow()
{
    // When the shared form fails to open, the count and amount are left unset. Otherwise the count
    // starts at "0" and the amount at the record's SumMoney.
    if (!openSaleForm(TicketFamily::Ticket))
        return;
    EdtCount->setText(QStringLiteral("0"));
    EdtMoney->setText(moneyText(m_record.SumMoney));
    EdtStartCode->setFocus();
}

TicketRange TFrmTP_TaoPiaoSaleDetail::range() const
{
    // The range carries the type's caption and its id from the combo's item data, with the numbers
    // as raw text; checking them is left to TicketSale.
    return {dbType->currentText(), dbType->currentData().toString(), EdtStartCode->text(), EdtEndCode->text()};
}

QWidget *TFrmTP_TaoPiaoSaleDetail::ownField(SaleField field) const
{
    // Only the start, end and amount fields map to widgets here; any other SaleField gives null.
    return field == SaleField::Start    ? EdtStartCode
           : field == SaleField::End    ? EdtEndCode
           : field == SaleField::Amount ? EdtMoney
                                        : nullptr;
}

void TFrmTP_TaoPiaoSaleDetail::takeTotal(bool refund)
{
    const AccountLedger *ledger = ledgerOrTell();
    if (!ledger)
        return;
    const auto total = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
        return TicketSale(db(), *ledger, context().session, context().clock).total(range(), refund);
    });
    if (!total)
        return;
    // A refused total shows its reason and moves focus to the field it names; the count and amount
    // keep their earlier values.
    if (!total->refusal.isEmpty()) {
        prompter().information(total->refusal);
        focusOn(total->field);
        return;
    }
    // Count and amount are plain text that confirm reads back, so whatever is in the two boxes at
    // confirm time is what gets posted, even if it was edited after the total.
    EdtCount->setText(QString::number(total->count));
    EdtMoney->setText(moneyText(total->amount));
}

void TFrmTP_TaoPiaoSaleDetail::btnWriteToCardClick()
{
    takeTotal(false);
}

void TFrmTP_TaoPiaoSaleDetail::btnTuiPiaoHeJiClick()
{
    takeTotal(true);
}

void TFrmTP_TaoPiaoSaleDetail::confirm(bool refund)
{
    const AccountLedger *ledger = ledgerOrTell();
    if (!ledger)
        return;
    SaleConfirmRequest q;
    // The request copies m_record along with every form value as text, plus the dialog's BuziDate
    // and BanCiName as business date and shift.
    q.record = m_record;
    q.range = range();
    q.accountText = dbAccount->currentText();
    q.paymentText = dbCheckType->currentText();
    q.countText = EdtCount->text();
    q.amountText = EdtMoney->text();
    q.businessDate = BuziDate;
    q.shift = BanCiName;
    const QString failure = refund ? QStringLiteral("退票失败!") : QStringLiteral("套票销售失败!");
    const auto result = screenResult(prompter(), failure, [&] {
        // A fresh TicketSale is built for each confirm with the ledger checked just above; refund
        // chooses confirmRefund over confirmSale.
        TicketSale sale(db(), *ledger, context().session, context().clock);
        return refund ? sale.confirmRefund(q) : sale.confirmSale(q);
    });
    // finishConfirm receives the result even when it is empty after a failed call.
    finishConfirm(result);
}

void TFrmTP_TaoPiaoSaleDetail::btnDelClick()
{
    confirm(false);
}

void TFrmTP_TaoPiaoSaleDetail::EdtStartCodeKeyDown()
{
    EdtEndCode->setFocus();
}

void TFrmTP_TaoPiaoSaleDetail::EdtEndCodeKeyDown()
{
    EdtMoney->setFocus();
}

void TFrmTP_TaoPiaoSaleDetail::btnTuiPiaoClick()
{
    confirm(true);
}

} // namespace lumba::customer

#include "moc_UntTP_TaoPiaoSaleDetail.cpp"
