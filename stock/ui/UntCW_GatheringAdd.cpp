/*
 * Builds the dialog in which an on-account client is charged by hand. The constructor lays out a
 * client lookup box, amount, original bill and memo fields, and binds the box to a client list
 * that reads the head office through Receivables. firstShow reads the business date and opens that
 * list only if the head office connection opens. btnOKClick, reached by the button or by PgDn,
 * checks that the typed name matches the list's current client and that the amount is a number,
 * writes the charge, appends a row to ChargeDataSet when the caller set one, and clears the
 * amount, bill and memo for the next charge while the client stays chosen.
 */
#include "stock/ui/UntCW_GatheringAdd.h"

#include "core/DataModules.h"
#include "core/HeadOfficeAccess.h"
#include "core/Prompter.h"
#include "core/TypedAmount.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/LookupList.h"
#include "core/ui/ScreenAction.h"
#include "stock/ui/FinanceWindows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::stock {

// The first pair list names a client's fields by key; setReturnFieldName picks "UnitName" from it
// below. The second gives the shown columns, code first and then name.
TypedLookupList<OnAccountClient> *onAccountClientList(QObject *parent, std::function<QList<OnAccountClient>()> loader)
{
    using C = OnAccountClient;
    return new TypedLookupList<C>(std::move(loader),
                                  {{QStringLiteral("UnitName"), [](const C &c) { return c.UnitName; }},
                                   {QStringLiteral("WldwID"), [](const C &c) { return c.WldwID; }}},
                                  {{QStringLiteral("客户编号"), [](const C &c) -> Cell { return c.WldwID; }},
                                   {QStringLiteral("挂帐客户"), [](const C &c) -> Cell { return c.UnitName; }}},
                                  parent);
}

TFrmCW_GatheringAdd::TFrmCW_GatheringAdd(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCW_GatheringAdd"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("挂帐客户记帐"));
    resize(460, 300);
    setEscapeCloses(true);

    // The loader builds a new Receivables each time it is called, so the list holds what the head
    // office has at that moment.
    m_clients = onAccountClientList(this, [this] {
        return Receivables(headOfficeOf(context()), context().session, context().clock).allClients();
    });
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    EdtClient = new TCodeEdMlt(this);
    EdtClient->setObjectName(QStringLiteral("EdtClient"));
    EdtClient->setMinimumHeight(32);
    EdtClient->setCodeQuery(m_clients);
    // The box returns the client's name, not its WldwID; btnOKClick compares that name with the
    // list's current row to find the code.
    EdtClient->setReturnFieldName(QStringLiteral("UnitName"));
    EdtClient->setPrompter(&prompter());
    EdtMoney = financeLine(this, "EdtMoney");
    EdtYsBill = financeLine(this, "EdtYsBill");
    EdtMemo = financeLine(this, "EdtMemo");
    const QList<QPair<QString, QWidget *>> rows{{QStringLiteral("挂帐客户"), EdtClient},
                                               {QStringLiteral("记帐金额"), EdtMoney},
                                               {QStringLiteral("原始单号"), EdtYsBill},
                                               {QStringLiteral("备注"), EdtMemo}};
    for (int i = 0; i < rows.size(); ++i) {
        fields->addWidget(new QLabel(rows.at(i).first, this), i, 0);
        fields->addWidget(rows.at(i).second, i, 1);
    }
    fields->setColumnStretch(1, 1);
    layout->addLayout(fields);
    layout->addStretch(1);
    auto *bar = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("PgDn 确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnExit = new QPushButton(QStringLiteral("Esc 放弃"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton *b : {btnOK, btnExit}) {
        b->setMinimumSize(110, 36);
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    layout->addLayout(bar);
    // "0" is also the value btnOKClick puts back after each charge and puts into an emptied amount
    // field.
    EdtMoney->setText(QStringLiteral("0"));
    connect(btnOK, &QPushButton::clicked, this, &TFrmCW_GatheringAdd::btnOKClick);
    // Rejecting only closes the dialog: every charge confirmed earlier was already written when
    // its OK ran.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmCW_GatheringAdd::firstShow()
{
    runQuietly(QStringLiteral("charge business date"), [this] { GetBusinessDate(); });
    runQuietly(QStringLiteral("charge clients"), [this] {
        // The list is opened only when openHeadOffice succeeds; nullptr means no prompter is
        // passed for this attempt.
        if (context().PubDM.openHeadOffice(nullptr))
            m_clients->open();
    });
    EdtClient->setFocus();
}

void TFrmCW_GatheringAdd::keyPressEvent(QKeyEvent *e)
{
    // PgDn does what the OK button does and is not passed on to the base form.
    if (e->key() == Qt::Key_PageDown) {
        btnOKClick();
        return;
    }
    TFrmPub_UntLogoForm::keyPressEvent(e);
}

void TFrmCW_GatheringAdd::btnOKClick()
{
    // The typed text is committed first so that the text and the list's current row agree before
    // they are compared.
    EdtClient->commitText();
    // A client counts as chosen only when the box has text, the list has a current row and that
    // row's UnitName equals CodeText; a name changed after it was picked fails the test and the
    // charge is refused.
    const bool named = !EdtClient->text().trimmed().isEmpty() && m_clients->hasCurrent()
                       && m_clients->current().UnitName == EdtClient->CodeText();
    if (!named || m_clients->isEmpty()) {
        prompter().information(QStringLiteral("请挂帐客户!"));
        return;
    }
    // An emptied amount is read as 0, so it reaches the <=0 confirmation below and not the number
    // check.
    if (EdtMoney->text().trimmed().isEmpty())
        EdtMoney->setText(QStringLiteral("0"));
    const std::optional<Money> amount = typedAmount(EdtMoney->text().trimmed());
    if (!amount) {
        prompter().information(QStringLiteral("记帐金额必须是数字!"));
        EdtMoney->setFocus();
        EdtMoney->selectAll();
        return;
    }
    // An amount not above a default Money, e.g. 0 or -50, needs the user's confirmation; declining
    // ends the click with nothing written.
    if (!(Money() < *amount)
        && !prompter().destructiveQuestion(QStringLiteral("记帐金额<=0,确认继续吗"), Prompter::Icon::Warning))
        return;
    // The head office is opened again, this time with the prompter, before the charge is built.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    HandCharge c;
    c.WldwID = m_clients->current().WldwID;
    c.amount = *amount;
    c.originalBill = EdtYsBill->text().trimmed();
    c.memo = EdtMemo->text().trimmed();
    c.businessDate = BuziDate;
    c.banCiName = BanCiName;
    const auto result = screenResult(prompter(), QStringLiteral("记帐失败!"), [&] {
        return Receivables(headOfficeOf(context()), context().session, context().clock).charge(c);
    });
    // An empty result ends the click with nothing more shown here.
    if (!result)
        return;
    // charged false means the charge was not taken for this client, and it is reported with the
    // same message as a missing client.
    if (!result->charged) {
        prompter().information(QStringLiteral("请挂帐客户!"));
        return;
    }
    // When the caller gave its open charges, the new row carries the serial number the charge
    // returned, the client's code and name, the amount and the business date, so the caller's list
    // shows it without a reload.
    if (ChargeDataSet) {
        OnAccountLogRow row;
        row.CardOpLsh = result->CardOpLsh;
        row.CardCode = c.WldwID;
        row.ClientName = m_clients->current().UnitName;
        row.CardValue = c.amount;
        row.CheckoutDate = c.businessDate;
        row.Operator = context().session.employeName();
        row.Memo = c.memo;
        ChargeDataSet->append(row);
    }
    prompter().information(QStringLiteral("记帐操作成功!"));
    // Only the amount, bill and memo are cleared; the client stays for the next charge.
    EdtMoney->setText(QStringLiteral("0"));
    EdtYsBill->clear();
    EdtMemo->clear();
}

} // namespace lumba::stock

#include "moc_UntCW_GatheringAdd.cpp"
