/*
 * Builds the money half of the ticket and coupon sale dialogs: a four-column grid with the sale
 * type on row 0, each dialog's own fields, then the cash account, payment type, subject and
 * summary pickers, date and bill number. Subclasses must call beginSaleForm, add their rows, then
 * endSaleForm, because endSaleForm finds the vertical layout that beginSaleForm put on the page.
 * openSaleForm fills the lists and loads the prepared record into m_record. The two list handlers
 * and the two pickers write the operator's later choices back into that record. focusOn and
 * finishConfirm turn a refused confirm into focus on the offending field.
 */
#include "customer/ui/SaleDialog.h"

#include "core/AccountLedger.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/Prompter.h"
#include "core/ui/FinancePicks.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/ScreenAction.h"
#include "customer/TicketTypes.h"
#include "customer/ui/TicketWidgets.h"
#include "frontdesk/ui/ConsoleWidgets.h"
#include "members/CardRecharge.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

// Shared "..." picker button; NoFocus keeps it out of the tab order, so Tab moves between the
// boxes only.
QPushButton *salePickButton(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(40, 32);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Gives the box stretch 1 so it takes the cell's width and the fixed-size button stays at its
// right.
QHBoxLayout *boxWithButton(QWidget *box, QWidget *button)
{
    auto *h = new QHBoxLayout;
    h->addWidget(box, 1);
    h->addWidget(button);
    return h;
}

} // namespace

// The money widgets are created here but placed only by endSaleForm, so they exist even before a
// subclass lays out its form.
TicketSaleDialog::TicketSaleDialog(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    QWidget *page = TabSheet1;
    dbAccount = listBox(page, "dbAccount");
    dbCheckType = listBox(page, "dbCheckType");
    dbKeMu = ticketBox(page, "dbKeMu", true);
    btnKeMu = salePickButton(page, "btnKeMu");
    dbZhaiYao = ticketBox(page, "dbZhaiYao", true);
    btnZhaiYao = salePickButton(page, "btnZhaiYao");
    dbDate = ticketBox(page, "dbDate", true);
    dbBillID = ticketBox(page, "dbBillID", true);
    connect(btnKeMu, &QPushButton::clicked, this, &TicketSaleDialog::btnKeMuClick);
    connect(btnZhaiYao, &QPushButton::clicked, this, &TicketSaleDialog::btnZhaiYaoClick);
    // Keeps the record's account in step with the list; an index of -1 yields an invalid item, so
    // the ID and name become empty.
    connect(dbAccount, &QComboBox::currentIndexChanged, this, [this] {
        m_record.AccountID = dbAccount->currentData().toString();
        m_record.AccountName = dbAccount->currentText();
    });
    // Same rule for the payment type: the list's current item is the record's payment ID and name.
    connect(dbCheckType, &QComboBox::currentIndexChanged, this, [this] {
        m_record.CheckTypeID = dbCheckType->currentData().toString();
        m_record.CheckTypeName = dbCheckType->currentText();
    });
}

// The outer vertical layout becomes the page's layout; endSaleForm depends on it to add the
// trailing stretch.
QGridLayout *TicketSaleDialog::beginSaleForm(const QString &typeCaption)
{
    auto *outer = new QVBoxLayout(TabSheet1);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    outer->addLayout(grid);
    dbType = listBox(TabSheet1, "dbType");
    formLabel(grid, typeCaption, 0, 0);
    grid->addWidget(dbType, 0, 1, 1, 3);
    return grid;
}

// With row 1 as the first money row, the fields take rows 1 to 3, and columns 1 and 3 share the
// spare width equally.
void TicketSaleDialog::endSaleForm(QGridLayout *grid, int row, const QString &billCaption)
{
    formLabel(grid, QStringLiteral("收款/付款去向"), row, 0);
    grid->addWidget(dbAccount, row, 1);
    formLabel(grid, QStringLiteral("收款/付款方式"), row, 2);
    grid->addWidget(dbCheckType, row, 3);
    formLabel(grid, QStringLiteral("记帐科目"), row + 1, 0);
    grid->addLayout(boxWithButton(dbKeMu, btnKeMu), row + 1, 1);
    formLabel(grid, QStringLiteral("摘要"), row + 1, 2);
    grid->addLayout(boxWithButton(dbZhaiYao, btnZhaiYao), row + 1, 3);
    formLabel(grid, QStringLiteral("日期"), row + 2, 0);
    grid->addWidget(dbDate, row + 2, 1);
    formLabel(grid, billCaption, row + 2, 2);
    grid->addWidget(dbBillID, row + 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The cast assumes beginSaleForm already ran on this page; the stretch pushes the form to the
    // top.
    static_cast<QVBoxLayout *>(TabSheet1->layout())->addStretch(1);
}

// Looks the ledger up on each call, so a caller must check for null before posting.
const AccountLedger *TicketSaleDialog::ledgerOrTell()
{
    const AccountLedger *ledger = context().services().find<AccountLedger>();
    if (!ledger)
        tellAreaNotYetAvailable(prompter(), QStringLiteral("财务"));
    return ledger;
}

// Returns false at once when no business date is taken, before any list is filled.
bool TicketSaleDialog::openSaleForm(TicketFamily family, QList<TicketType> *types)
{
    if (!frontdesk::takeBusinessDate(*this))
        return false;
    QList<TicketType> listed;
    // The screen action's result is ignored: on failure `listed` stays empty and the form opens
    // with no types.
    runScreenAction(prompter(), QStringLiteral("操作失败!"),
                    [&] { listed = TicketTypes(db(), context().clock, family).list(); });
    for (const TicketType &t : std::as_const(listed))
        dbType->addItem(t.CheckTypeName, t.CheckTypeID);
    // Index -1 leaves no type chosen, so the operator must pick one.
    dbType->setCurrentIndex(-1);
    if (types)
        *types = listed;
    return loadMoneyFields();
}

// Fills both lists before preparing the record. Adding the first item moves the index from -1 to
// 0, and the handlers write it into m_record. Those writes are overwritten at once by the prepared
// record.
bool TicketSaleDialog::loadMoneyFields()
{
    QList<CashAccount> accounts;
    QList<members::RechargePaymentType> payments;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
            payments = members::rechargePaymentTypes(db());
            accounts = cashAccounts(db());
        }))
        return false;
    for (const CashAccount &a : std::as_const(accounts))
        dbAccount->addItem(a.AccountName, a.AccountID);
    for (const members::RechargePaymentType &p : std::as_const(payments))
        dbCheckType->addItem(p.CheckTypeName, p.CheckTypeID);
    // A missing ledger returns false here without a message, unlike ledgerOrTell.
    if (!context().services().find<AccountLedger>())
        return false;
    const auto prepared = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
        // The first payment type is the default; with no payment types an empty ID and name are
        // passed.
        return prepareSaleRecord(db(), context().session, context().clock, accounts,
                                 payments.isEmpty() ? QString() : payments.first().CheckTypeID,
                                 payments.isEmpty() ? QString() : payments.first().CheckTypeName);
    });
    if (!prepared)
        return false;
    m_record = *prepared;
    // Selects the prepared account by ID. If it is not listed, findData gives -1, the list shows
    // nothing and the handler empties the record's account.
    dbAccount->setCurrentIndex(dbAccount->findData(m_record.AccountID));
    dbCheckType->setCurrentIndex(dbCheckType->findData(m_record.CheckTypeID));
    dbKeMu->setText(m_record.KeMuName);
    dbDate->setText(m_record.CreateDate);
    dbBillID->setText(m_record.BillID);
    return true;
}

void TicketSaleDialog::btnKeMuClick()
{
    pickSubjectInto(context(), this, prompter(), m_record.KeMuID, m_record.KeMuName, dbKeMu);
}

void TicketSaleDialog::btnZhaiYaoClick()
{
    pickSummaryInto(context(), this, prompter(), m_record.ZhaiYaoID, m_record.ZhaiYaoName, dbZhaiYao);
}

// Type, account and payment are the shared lists; any other field is asked of the subclass, and
// null means nothing to focus.
void TicketSaleDialog::focusOn(SaleField field)
{
    QWidget *w = field == SaleField::Type      ? static_cast<QWidget *>(dbType)
                 : field == SaleField::Account ? static_cast<QWidget *>(dbAccount)
                 : field == SaleField::Payment ? static_cast<QWidget *>(dbCheckType)
                                               : ownField(field);
    if (!w)
        return;
    w->setFocus();
    // Only a line edit has text selected, so the operator can type over the refused value; the
    // combo boxes only get focus.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
}

} // namespace lumba::customer

#include "moc_SaleDialog.cpp"
