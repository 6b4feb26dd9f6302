/*
 * Pays one supplier's open purchase bills from the purchase account. The grid lists the supplier's
 * open bills with a tick column. Ticking a bill stores the choice at once and recomputes the open
 * sum from the bills on screen. m_totals holds the figures on display, and readBills rereads bills
 * and prepayment and reports whether they differ from m_totals. A payment rereads first and is
 * refused when the figures have moved. It then checks the form and passes the figures the cashier
 * saw, and the payment can still refuse with one of several outcomes. On success PaidFlag becomes
 * y and the window is accepted.
 */
#include "stock/ui/UntCW_CsCheckout.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/OperatorSession.h"
#include "core/Prompter.h"
#include "core/TypedAmount.h"
#include "core/ui/FinancePicks.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/SlipPrinter.h"
#include "stock/ui/FinanceWindows.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCK_WarehouseChoice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// The general failure text, also shown when the supplier vanished before the payment.
const QString kPayFailed = QStringLiteral("付款失败!");
// A payment refused because the bills or the prepayment changed since the
// cashier typed the amount (another workstation paid them meanwhile).
const QString kPaidMeanwhile =
    QStringLiteral("付款失败!\n该供应商的单据已被其他电脑付款或改动,应付款已重新读取,请重新输入今支付金额!");

} // namespace

TFrmCW_CsCheckout::TFrmCW_CsCheckout(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCW_CsCheckout"));
    setWindowTitle(QStringLiteral("采购付款"));
    pgc->setTabText(0, QStringLiteral("采购付款"));
    resize(900, 620);
    btnDel->hide();
    BtnSave->hide();
    // Each button goes before exit, giving 付款确定, 印单, 合计应付.
    btnPay = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPay"), QStringLiteral("付款确定"));
    btnPrint = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrint"), QStringLiteral("印单"));
    btnTotals = insertBarButton(Panel1, BtnExit, QStringLiteral("btnTotals"), QStringLiteral("合计应付"));

    auto *layout = new QVBoxLayout(TabSheet1);
    auto *fields = new QGridLayout;
    // Places a caption in grid column 2c and its widget in 2c+1. For example, column 1 gives label
    // column 2 and field column 3.
    auto add = [&](const QString &caption, QWidget *w, int row, int column) {
        fields->addWidget(new QLabel(caption, TabSheet1), row, column * 2);
        fields->addWidget(w, row, column * 2 + 1);
    };
    EdtBillID = financeLine(TabSheet1, "EdtBillID", true);
    EdtCreateDate = financeLine(TabSheet1, "EdtCreateDate", true);
    EdtProvider = financeLine(TabSheet1, "EdtProvider", true);
    cbCheckType = financeList(TabSheet1, "cbCheckType");
    EdtKeMu = financeLine(TabSheet1, "EdtKeMu", true);
    EdtZhaiYao = financeLine(TabSheet1, "EdtZhaiYao", true);
    EdtOpenMoney = financeLine(TabSheet1, "EdtOpenMoney", true);
    EdtPrepayment = financeLine(TabSheet1, "EdtPrepayment", true);
    EdtPayable = financeLine(TabSheet1, "EdtPayable", true);
    EdtPaid = financeLine(TabSheet1, "EdtPaid");
    // Payments are taken from the purchase account, which the accounts
    // list does not show: the window says which account the money leaves.
    EdtAccount = financeLine(TabSheet1, "EdtAccount", true);
    EdtAccount->setText(kPurchaseAccountName);
    // Puts the box, stretched, beside a fixed 40×32 "..." button. The button is written through
    // the reference, so btnKeMu and btnZhaiYao exist before the connects at the end of the
    // constructor.
    auto withButton = [&](QLineEdit *box, QPushButton *&button, const char *name) {
        auto *w = new QWidget(TabSheet1);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        button = new QPushButton(QStringLiteral("..."), w);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(40, 32);
        h->addWidget(box, 1);
        h->addWidget(button);
        return w;
    };
    add(QStringLiteral("单号"), EdtBillID, 0, 0);
    add(QStringLiteral("日期"), EdtCreateDate, 0, 1);
    add(QStringLiteral("供应商"), EdtProvider, 1, 0);
    add(QStringLiteral("付款方式"), cbCheckType, 1, 1);
    add(QStringLiteral("记帐科目"), withButton(EdtKeMu, btnKeMu, "btnKeMu"), 2, 0);
    add(QStringLiteral("摘要"), withButton(EdtZhaiYao, btnZhaiYao, "btnZhaiYao"), 2, 1);
    add(QStringLiteral("单付金额"), EdtOpenMoney, 3, 0);
    add(QStringLiteral("预付款＋退货转余额款"), EdtPrepayment, 3, 1);
    add(QStringLiteral("应付金额"), EdtPayable, 4, 0);
    add(QStringLiteral("今支付金额"), EdtPaid, 4, 1);
    add(QStringLiteral("付款帐户"), EdtAccount, 5, 0);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    layout->addLayout(fields);
    auto *help1 = new QLabel(QStringLiteral("应付金额=选中单据的应付总额－(预付款＋退货转余额款)"), TabSheet1);
    auto *help2 = new QLabel(QStringLiteral("今支出金额可以大于应付金额,多于部分作为供应商的预收款"), TabSheet1);
    help1->setObjectName(QStringLiteral("lblHelp1"));
    help2->setObjectName(QStringLiteral("lblHelp2"));
    help1->setStyleSheet(QStringLiteral("color: #a00000;"));
    help2->setStyleSheet(QStringLiteral("color: #a00000;"));
    layout->addWidget(help1);
    layout->addWidget(help2);

    using B = PayableBill;
    // The tick column shows no text, only a check state read from selected(). Setting it goes
    // through selectBill, which stores the choice and recomputes the totals.
    QList<RowColumn<B>> columns{
        {QStringLiteral("选单"), [](const B &) -> Cell { return QString(); },
         [this](B &b, const QVariant &v, int) {
             selectBill(b, v.toBool());
             return true;
         },
         {}, [](const B &b) { return b.selected(); }},
        {QStringLiteral("单号"), [](const B &b) -> Cell { return b.BillID; }},
        {QStringLiteral("供应商"), [](const B &b) -> Cell { return b.ProviderName; }},
        {QStringLiteral("单据金额"), [](const B &b) -> Cell { return b.SumMoney; }},
        {QStringLiteral("已付款"), [](const B &b) -> Cell { return b.CheckOutMoney; }},
        {QStringLiteral("应付款"), [](const B &b) -> Cell { return b.open(); }},
        {QStringLiteral("付款期限"), [](const B &b) -> Cell { return b.LimitDate; }},
        {QStringLiteral("审核员"), [](const B &b) -> Cell { return b.BzOperator; }}};
    grid = makeRowGrid(TabSheet1, QStringLiteral("grid"));
    // Bills are keyed by bill number.
    m_model = new RowTableModel<B>(std::move(columns), [](const B &b) { return b.BillID; }, this);
    grid->setModel(m_model);
    layout->addWidget(grid, 1);

    connect(btnPay, &QPushButton::clicked, this, &TFrmCW_CsCheckout::btnPayClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmCW_CsCheckout::btnPrintClick);
    connect(btnTotals, &QPushButton::clicked, this, &TFrmCW_CsCheckout::btnTotalsClick);
    connect(btnKeMu, &QPushButton::clicked, this, &TFrmCW_CsCheckout::btnKeMuClick);
    connect(btnZhaiYao, &QPushButton::clicked, this, &TFrmCW_CsCheckout::btnZhaiYaoClick);
}

void TFrmCW_CsCheckout::firstShow()
{
    // Zero figures are shown first, so that if the reads below fail, the fields show zero with
    // payment disabled.
    showTotals(PaymentTotals());
    EdtPaid->setText(moneyShown(Money()));
    SupplierPayables payables(db(), context().session, context().clock);
    std::optional<PayingSupplier> supplier;
    QList<CheckTypeChoice> types;
    QString number;
    // The payment types, the supplier and a new payment number are read in one action. A number is
    // taken only when the supplier exists.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
            types = payables.checkTypes();
            supplier = payables.supplier(ProviderID);
            if (supplier)
                number = payables.newPaymentNumber();
        })) {
        btnPay->setEnabled(false);
        return;
    }
    for (const CheckTypeChoice &t : types)
        cbCheckType->addItem(t.CheckTypeName, t.CheckTypeID);
    // The cash payment type is preselected.
    selectListKey(cbCheckType, kCashCheckType);
    if (!supplier) {
        prompter().information(QStringLiteral("该供应商被删除,请新增供应商!"));
        btnPay->setEnabled(false);
        // Deferred with a zero timer, so the window closes once control returns to the event loop
        // rather than during firstShow.
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    EdtBillID->setText(number);
    EdtCreateDate->setText(context().clock.today().toString(QStringLiteral("yyyy-MM-dd")));
    EdtProvider->setText(ProviderName);
    m_keMuId = kPurchasePaymentSubject;
    EdtKeMu->setText(m_keMuName);
    // The first read compares against the zero figures, so any non-zero total counts as changed
    // and puts focus in the amount box. The next line zeroes the amount in either case.
    btnTotalsClick();
    EdtPaid->setText(moneyShown(Money()));
}

void TFrmCW_CsCheckout::showTotals(const PaymentTotals &t)
{
    // m_totals always matches the figures in the three boxes. Later rereads and the payment itself
    // are compared against it.
    m_totals = t;
    EdtOpenMoney->setText(moneyShown(t.open));
    EdtPrepayment->setText(moneyShown(t.prepayment));
    EdtPayable->setText(moneyShown(t.payable()));
}

// The choice is stored before anything on screen changes; if storing fails, neither the row nor
// the totals move.
void TFrmCW_CsCheckout::selectBill(PayableBill &bill, bool selected)
{
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] {
            SupplierPayables(db(), context().session, context().clock).setSelected(bill.BillID, selected);
        }))
        return;
    bill.isDbID = selected ? QStringLiteral("n") : QStringLiteral("y");
    // The figures follow the cashier's own choice at once, from the bills
    // on screen: what is shown is what a payment is checked against.
    PaymentTotals t = m_totals;
    // The open sum is rebuilt from every selected bill in the model, with the prepayment kept. For
    // example, ticked bills open for 100 and 50 give 150.
    t.open = Money();
    for (const PayableBill &b : m_model->rows())
        if (b.selected())
            t.open += b.open();
    showTotals(t);
}

void TFrmCW_CsCheckout::btnTotalsClick()
{
    // The amount typed is cleared only when the reread figures differ from those shown.
    if (readBills())
        clearPaid();
}

bool TFrmCW_CsCheckout::readBills()
{
    QList<PayableBill> open;
    PaymentTotals t;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
            SupplierPayables payables(db(), context().session, context().clock);
            // If the supplier is not found, the prepayment stays zero.
            open = payables.openBills(ProviderID);
            if (const auto s = payables.supplier(ProviderID))
                t.prepayment = s->YfkTxkMoney;
        }))
        return false;
    // The open sum counts only bills stored as selected, matching the sum selectBill builds.
    for (const PayableBill &b : open)
        if (b.selected())
            t.open += b.open();
    // Keeps the cursor on the same row, clamped to the new list. For example, row 5 with three
    // bills becomes row 2, and an empty list selects none.
    const int current = gridRow(grid);
    m_model->setRows(open);
    grid->resizeColumnsToContents();
    selectGridRow(grid, open.isEmpty() ? -1 : qBound(0, current, int(open.size()) - 1));
    // Compared before showTotals overwrites m_totals.
    const bool changed = !(t == m_totals);
    showTotals(t);
    return changed;
}

void TFrmCW_CsCheckout::clearPaid()
{
    EdtPaid->setText(moneyShown(Money()));
    EdtPaid->setFocus();
    EdtPaid->selectAll();
}

// Shows the figures as they now stand, clears the amount typed against the old ones, and says why.
void TFrmCW_CsCheckout::refusePaidMeanwhile()
{
    readBills();
    clearPaid();
    prompter().information(kPaidMeanwhile);
}

void TFrmCW_CsCheckout::btnPayClick()
{
    // The figures the cashier confirmed; the payment is refused when the
    // bills or the prepayment are no longer these (another workstation
    // paid meanwhile), here and again in the payment's transaction. The
    // amount was typed against those figures: the window then shows them
    // as they are now and the amount is typed again.
    const PaymentTotals seen = m_totals;
    // A reread whose figures differ from those the cashier saw refuses the payment before any
    // checks.
    if (readBills()) {
        refusePaidMeanwhile();
        return;
    }
    // A negative payable figure cannot be paid.
    if (m_totals.payable().isNegative()) {
        prompter().information(QStringLiteral("应付金额小于0,不能操作!"));
        return;
    }
    if (cbCheckType->currentIndex() < 0) {
        prompter().warning(QStringLiteral("请选择付款方式!"));
        return;
    }
    if (EdtKeMu->text().trimmed().isEmpty()) {
        prompter().warning(QStringLiteral("请选择科目!"));
        return;
    }
    const QString paidText = EdtPaid->text().trimmed();
    // An empty box counts as zero. Zero and text that is not an amount are both refused.
    const std::optional<Money> paid = paidText.isEmpty() ? std::optional<Money>(Money()) : typedAmount(paidText);
    if (!paid || paid->isZero()) {
        prompter().information(QStringLiteral("请输入今支付金额!"));
        EdtPaid->setFocus();
        EdtPaid->selectAll();
        return;
    }
    SupplierPaymentInput in;
    in.ProviderID = ProviderID;
    in.ProviderName = ProviderName;
    in.BillID = EdtBillID->text();
    in.CheckTypeID = cbCheckType->currentData().toString();
    in.CheckTypeName = cbCheckType->currentText();
    in.paid = *paid;
    // The figures seen before the reread, which equal m_totals at this point. The payment checks
    // them again inside its transaction.
    in.shown = seen;
    // When the action fails there is no result, its message has been shown, and the window stays
    // as it is.
    const auto result = screenResult(prompter(), kPayFailed, [&] {
        return SupplierPayables(db(), context().session, context().clock).pay(in);
    });
    if (!result)
        return;
    switch (result->outcome) {
    case PaymentOutcome::Paid:
        prompter().information(QStringLiteral("付款成功!"));
        PaidFlag = QStringLiteral("y");
        accept();
        return;
    // The payable figure turned negative inside the payment. The reread shows it before the
    // message.
    case PaymentOutcome::NegativePayable:
        readBills();
        prompter().information(QStringLiteral("应付金额小于0,不能操作!"));
        return;
    // The supplier was gone by the time of the payment: the figures are reread, the amount is
    // cleared, and the general failure text is shown.
    case PaymentOutcome::SupplierMissing:
        readBills();
        clearPaid();
        prompter().information(kPayFailed);
        return;
    case PaymentOutcome::Changed:
        refusePaidMeanwhile();
        return;
    }
}

// Builds the voucher text from the boxes as they stand, a 52-dash rule under the two title lines,
// and prints it on the default printer, returning printTextSlip's result.
QString TFrmCW_CsCheckout::btnPrintClick()
{
    const QStringList lines{QStringLiteral("  ") + stockSetting(context(), "HotelName"),
                            QStringLiteral("   采购付款凭证"),
                            QString(52, QLatin1Char('-')),
                            QStringLiteral("流水单号:") + EdtBillID->text(),
                            QStringLiteral("供 应 商:") + ProviderName,
                            QStringLiteral("单付金额:") + EdtOpenMoney->text(),
                            QStringLiteral("预付退货款:") + EdtPrepayment->text(),
                            QStringLiteral("应付金额:") + EdtPayable->text(),
                            QStringLiteral("今支付金额:") + EdtPaid->text(),
                            QStringLiteral("操 作 员:") + context().session.employeName(),
                            QStringLiteral("日    期:") + EdtCreateDate->text()};
    return printTextSlip(context(), GetDefaultPrinter(), QStringLiteral("采购付款凭证"), lines);
}

// The chosen subject's id and name are written into m_keMuId and m_keMuName and shown in EdtKeMu.
void TFrmCW_CsCheckout::btnKeMuClick()
{
    pickSubjectInto(context(), this, prompter(), m_keMuId, m_keMuName, EdtKeMu);
}

void TFrmCW_CsCheckout::btnZhaiYaoClick()
{
    pickSummaryInto(context(), this, prompter(), m_zhaiYaoId, m_zhaiYaoName, EdtZhaiYao);
}

} // namespace lumba::stock

#include "moc_UntCW_CsCheckout.cpp"
