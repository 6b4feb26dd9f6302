#include "customer/ui/UntTP_TaoQuanSaleDetail.h"

#include "core/AccountLedger.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "customer/TicketTypes.h"
#include "customer/ui/TicketWidgets.h"
#include "frontdesk/ui/ConsoleWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::customer {

TFrmTP_TaoQuanSaleDetail::TFrmTP_TaoQuanSaleDetail(AppContext &ctx, QWidget *parent) : TicketSaleDialog(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmTP_TaoQuanSaleDetail"));
    setWindowTitle(QStringLiteral("套券销售"));
    BtnSave->hide();
    btnDel->setText(QStringLiteral("确定"));
    pgc->setTabText(0, QStringLiteral("套票銷售"));

    QWidget *page = TabSheet1;
    auto *outer = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    dbType = listBox(page, "dbType");
    formLabel(grid, QStringLiteral("套券类型"), 0, 0);
    grid->addWidget(dbType, 0, 1, 1, 3);
    EdtItemCounter = ticketBox(page, "EdtItemCounter");
    EdtItemCounter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EdtItemCounter->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}")), EdtItemCounter));
    EdtMoney = moneyBox(page, "EdtMoney");
    formLabel(grid, QStringLiteral("套券张数"), 1, 0);
    grid->addWidget(EdtItemCounter, 1, 1);
    formLabel(grid, QStringLiteral("销售金额"), 1, 2);
    grid->addWidget(EdtMoney, 1, 3);

    placeMoneyFields(grid, 2, QStringLiteral("销售单号"));
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid);
    outer->addStretch(1);

    connect(btnDel, &QPushButton::clicked, this, &TFrmTP_TaoQuanSaleDetail::btnDelClick);
    resize(760, 400);
}

void TFrmTP_TaoQuanSaleDetail::firstShow()
{
    FormShow();
}

void TFrmTP_TaoQuanSaleDetail::FormShow()
{
    if (!frontdesk::takeBusinessDate(*this))
        return;
    runScreenAction(prompter(), QStringLiteral("操作失败!"),
                    [&] { m_types = TicketTypes(db(), context().clock, TicketFamily::Coupon).list(); });
    for (const TicketType &t : std::as_const(m_types))
        dbType->addItem(t.CheckTypeName, t.CheckTypeID);
    dbType->setCurrentIndex(-1);
    if (!loadMoneyFields())
        return;
    EdtMoney->setText(moneyText(m_record.SumMoney));
    EdtItemCounter->setFocus();
}

// Enter in the count works out the amount before the focus moves on; after
// a refusal the focus stays where the refusal put it.
bool TFrmTP_TaoQuanSaleDetail::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtItemCounter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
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
    if (dbType->count() == 0)
        return true;
    const int t = dbType->currentIndex();
    const Money price = t >= 0 && t < m_types.size() ? m_types.at(t).SaleValue : Money();
    const CouponAmount a = CouponSale::amountFor(dbType->currentText(), price, EdtItemCounter->text());
    if (!a.refusal.isEmpty()) {
        prompter().information(a.refusal);
        focusOn(a.field);
        return false;
    }
    EdtMoney->setText(moneyText(a.amount));
    return true;
}

void TFrmTP_TaoQuanSaleDetail::focusOn(SaleField field)
{
    if (focusMoneyField(field))
        return;
    QWidget *w = field == SaleField::Type ? static_cast<QWidget *>(dbType)
                 : field == SaleField::Count ? static_cast<QWidget *>(EdtItemCounter)
                 : field == SaleField::Amount ? static_cast<QWidget *>(EdtMoney)
                                               : nullptr;
    if (!w)
        return;
    w->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
}

void TFrmTP_TaoQuanSaleDetail::btnDelClick()
{
    const AccountLedger *ledger = ledgerOrTell();
    if (!ledger)
        return;
    CouponSaleRequest q;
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
    if (!result)
        return;
    prompter().information(result->message);
    if (result->status == CouponSaleResult::Status::Refused) {
        focusOn(result->field);
        return;
    }
    if (result->status != CouponSaleResult::Status::Done)
        return;
    if (InOutQuery)
        InOutQuery->appendRow(result->record);
    accept();
}

} // namespace lumba::customer

#include "moc_UntTP_TaoQuanSaleDetail.cpp"
