/*
 * Builds the coupon sale form on TicketSaleDialog's shared layout by adding a count box and an
 * amount box, and makes the confirm button the only action. FormShow opens the sale form for
 * coupon types and keeps them in m_types. takeAmount reads the price from m_types at the combo's
 * current index, so both must list the types in the same order. Enter in the count asks
 * CouponSale::amountFor for the amount, or for a refusal that names the field to focus.
 * btnDelClick gathers the form's texts into a CouponSaleRequest, and CouponSale posts them with
 * the ledger before finishConfirm handles the outcome.
 */
#include "customer/ui/UntTP_TaoQuanSaleDetail.h"

#include "core/AccountLedger.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "customer/ui/TicketWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace lumba::customer {

TFrmTP_TaoQuanSaleDetail::TFrmTP_TaoQuanSaleDetail(AppContext &ctx, QWidget *parent) : TicketSaleDialog(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmTP_TaoQuanSaleDetail"));
    setWindowTitle(QStringLiteral("套券销售"));
    // Saving is hidden; the relabelled btnDel ("确定") is wired to btnDelClick below and confirms
    // the sale.
    BtnSave->hide();
    btnDel->setText(QStringLiteral("确定"));
    pgc->setTabText(0, QStringLiteral("套票銷售"));

    QWidget *page = TabSheet1;
    QGridLayout *grid = beginSaleForm(QStringLiteral("套券类型"));
    EdtItemCounter = ticketBox(page, "EdtItemCounter");
    EdtItemCounter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // At most nine digits, with an optional minus, keeps any accepted count within int range.
    EdtItemCounter->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}")), EdtItemCounter));
    EdtMoney = moneyBox(page, "EdtMoney");
    formLabel(grid, QStringLiteral("套券张数"), 1, 0);
    grid->addWidget(EdtItemCounter, 1, 1);
    formLabel(grid, QStringLiteral("销售金额"), 1, 2);
    grid->addWidget(EdtMoney, 1, 3);

    endSaleForm(grid, 2, QStringLiteral("销售单号"));

    connect(btnDel, &QPushButton::clicked, this, &TFrmTP_TaoQuanSaleDetail::btnDelClick);
    resize(760, 400);
}

void TFrmTP_TaoQuanSaleDetail::firstShow()
{
    FormShow();
}

void TFrmTP_TaoQuanSaleDetail::FormShow()
{
    // When the sale form cannot be opened, the amount and focus are left untouched.
    if (!openSaleForm(TicketFamily::Coupon, &m_types))
        return;
    // The amount starts from the record's SumMoney; it is recomputed only when Enter is pressed in
    // the count.
    EdtMoney->setText(moneyText(m_record.SumMoney));
    EdtItemCounter->setFocus();
}

// Enter in the count works out the amount before the focus moves on; after
// a refusal the focus stays where the refusal put it.
bool TFrmTP_TaoQuanSaleDetail::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtItemCounter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true swallows the Enter, so the focus stays where takeAmount's refusal put it.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !takeAmount())
            return true;
    }
    return TicketSaleDialog::eventFilter(watched, event);
}

void TFrmTP_TaoQuanSaleDetail::EdtItemCounterKeyDown()
{
    takeAmount();
}

bool TFrmTP_TaoQuanSaleDetail::takeAmount()
{
    // With no types there is nothing to price; returning true lets Enter pass on.
    if (dbType->count() == 0)
        return true;
    const int t = dbType->currentIndex();
    // An index outside m_types, such as -1, gives a default Money price, and amountFor decides
    // what that means.
    const Money price = t >= 0 && t < m_types.size() ? m_types.at(t).SaleValue : Money();
    const CouponAmount a = CouponSale::amountFor(dbType->currentText(), price, EdtItemCounter->text());
    if (!a.refusal.isEmpty()) {
        prompter().information(a.refusal);
        focusOn(a.field);
        // False makes eventFilter swallow the Enter that asked for the amount.
        return false;
    }
    // Only a successful calculation overwrites the amount, so a refusal keeps what the operator
    // typed.
    EdtMoney->setText(moneyText(a.amount));
    return true;
}

QWidget *TFrmTP_TaoQuanSaleDetail::ownField(SaleField field) const
{
    // Only the count and the amount belong to this form; every other SaleField gives nullptr.
    return field == SaleField::Count ? EdtItemCounter : field == SaleField::Amount ? EdtMoney : nullptr;
}

void TFrmTP_TaoQuanSaleDetail::btnDelClick()
{
    // Nothing is posted when no ledger comes back.
    const AccountLedger *ledger = ledgerOrTell();
    if (!ledger)
        return;
    CouponSaleRequest q;
    // The request carries the texts as typed; counting, pricing and checks happen in
    // CouponSale::confirm.
    q.record = m_record;
    q.typeText = dbType->currentText();
    q.typeId = dbType->currentIndex() >= 0 ? dbType->currentData().toString() : QString();
    q.countText = EdtItemCounter->text();
    q.amountText = EdtMoney->text();
    q.accountText = dbAccount->currentText();
    q.paymentText = dbCheckType->currentText();
    q.businessDate = BuziDate;
    q.shift = BanCiName;
    const auto result = screenResult(prompter(), QStringLiteral("套票销售失败!"), [&] {
        return CouponSale(db(), *ledger, context().session, context().clock).confirm(q);
    });
    finishConfirm(result);
}

} // namespace lumba::customer

#include "moc_UntTP_TaoQuanSaleDetail.cpp"
