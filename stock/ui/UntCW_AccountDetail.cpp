/*
 * Edits one finance account at a time, taken from the shared finance data's list and current
 * index. showAccount loads a row into the fields and keeps it in m_edit. Saving copies the
 * editable fields over m_edit, checks the result, stores it, rereads it and writes it back into
 * the shared list, appending it when it is new. m_inserting marks an unsaved new account, and
 * m_dirty marks typed changes; while either is set, adding or moving to another account is
 * refused. m_loading stops the date box's signal from marking the form dirty while fields are
 * being filled.
 */
#include "stock/ui/UntCW_AccountDetail.h"

#include "core/TypedAmount.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "stock/ui/FinanceWindows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// The lowest date of the end-date box, shown empty: no end date.
const QDate kNoEndDate(1900, 1, 1);

} // namespace

TFrmCW_AccountDetail::TFrmCW_AccountDetail(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCW_AccountDetail"));
    setWindowTitle(QStringLiteral("出纳帐套"));
    pgc->setTabText(0, QStringLiteral("出纳帐套"));
    resize(820, 480);
    btnDel->hide();
    // 新增 sits before the save button, and 前单/后单 sit before exit.
    btnAdd = insertBarButton(Panel1, BtnSave, QStringLiteral("btnAdd"), QStringLiteral("新增"));
    btnPrior = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrior"), QStringLiteral("前单"));
    btnNext = insertBarButton(Panel1, BtnExit, QStringLiteral("btnNext"), QStringLiteral("后单"));
    QWidget *page = TabSheet1;
    auto *outer = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid);
    outer->addStretch(1);
    EdtAccountID = financeLine(page, "EdtAccountID", true);
    EdtAccountName = financeLine(page, "EdtAccountName");
    EdtShuiMing = financeLine(page, "EdtShuiMing");
    cbAccountType = financeList(page, "cbAccountType");
    cbAccountType->addItems({QStringLiteral("银行帐户"), QStringLiteral("现金帐户"), QStringLiteral("债权债务")});
    EdtBankName = financeLine(page, "EdtBankName");
    EdtBankAccount = financeLine(page, "EdtBankAccount");
    EdtBankAddress = financeLine(page, "EdtBankAddress");
    EdtYeMoney = financeLine(page, "EdtYeMoney");
    // The balance is only shown; saving never reads this box.
    EdtYeMoney->setEnabled(false);
    EdtLimitShu = financeLine(page, "EdtLimitShu");
    cbStatus = financeList(page, "cbStatus");
    // Each status entry's item data is its code and its text is code plus caption, so
    // selectListKey matches a row's status by code.
    for (const auto &[key, text] : {std::pair{"SC", "SC 删除"}, {"TY", "TY 停用 "}, {"ZX", "ZX 注销"}, {"ZC", "ZC 正常"}})
        cbStatus->addItem(QString::fromUtf8(text), QString::fromLatin1(key));
    cbStatus->setEnabled(false);
    dtpEndDate = financeDate(page, "dtpEndDate");
    // An account without an end date shows the box empty (its lowest date)
    // and is saved without one unless a date is chosen.
    dtpEndDate->setMinimumDate(kNoEndDate);
    // QDateEdit shows the special value text whenever the date equals the minimum, so kNoEndDate
    // appears as a blank box.
    dtpEndDate->setSpecialValueText(QStringLiteral(" "));
    EdtCreateDate = financeLine(page, "EdtCreateDate", true);
    EdtOperator = financeLine(page, "EdtOperator");
    EdtMemo = financeLine(page, "EdtMemo");
    const QList<QPair<QString, QWidget *>> fields{
        {QStringLiteral("出纳帐号"), EdtAccountID},   {QStringLiteral("帐户名称"), EdtAccountName},
        {QStringLiteral("帐户描述"), EdtShuiMing},    {QStringLiteral("帐号类型"), cbAccountType},
        {QStringLiteral("结算银行"), EdtBankName},    {QStringLiteral("银行帐号"), EdtBankAccount},
        {QStringLiteral("银行地址"), EdtBankAddress}, {QStringLiteral("余额"), EdtYeMoney},
        {QStringLiteral("限额"), EdtLimitShu},        {QStringLiteral("状态"), cbStatus},
        {QStringLiteral("有效期至"), dtpEndDate},     {QStringLiteral("建帐日期"), EdtCreateDate},
        {QStringLiteral("建帐人"), EdtOperator},      {QStringLiteral("备注"), EdtMemo}};
    // Lays out two fields per grid row: entry i goes to row i/2, in columns 0–1 when i is even and
    // 2–3 when odd. For example, i = 5 (银行帐号) goes to row 2, with its label in column 2 and its
    // box in column 3.
    for (int i = 0; i < fields.size(); ++i) {
        auto *label = new QLabel(fields.at(i).first, page);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(fields.at(i).second, i / 2, (i % 2) * 2 + 1);
    }
    // textEdited and activated fire only on user input, not on setText or setCurrentIndex, so
    // loading a row does not mark it dirty. The account number, balance and creation date are not
    // watched.
    for (QLineEdit *e : {EdtAccountName, EdtShuiMing, EdtBankName, EdtBankAccount, EdtBankAddress, EdtLimitShu, EdtOperator, EdtMemo})
        connect(e, &QLineEdit::textEdited, this, [this] { m_dirty = true; });
    connect(cbAccountType, &QComboBox::activated, this, [this] { m_dirty = true; });
    // dateChanged also fires on setDate, which is why showAccount's own calls are ignored through
    // m_loading.
    connect(dtpEndDate, &QDateEdit::dateChanged, this, [this] {
        if (!m_loading)
            m_dirty = true;
    });
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCW_AccountDetail::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCW_AccountDetail::BtnSaveClick);
    connect(btnPrior, &QPushButton::clicked, this, [this] { moveBy(-1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { moveBy(1); });
}

void TFrmCW_AccountDetail::firstShow()
{
    const TCW_Dm &dm = financeData(context());
    // "add", or an index outside the shared list (for instance -1), starts a new account instead.
    if (EditMode == QLatin1String("add") || dm.currentAccount < 0 || dm.currentAccount >= dm.qryAccount.size()) {
        btnAddClick();
        return;
    }
    showAccount(dm.qryAccount.at(dm.currentAccount));
}

void TFrmCW_AccountDetail::showAccount(const AccountRow &a)
{
    m_loading = true;
    m_edit = a;
    EdtAccountID->setText(a.AccountID);
    EdtAccountName->setText(a.AccountName);
    EdtShuiMing->setText(a.ShuiMing);
    // findText gives -1 for a type not in the list, which leaves the box empty.
    cbAccountType->setCurrentIndex(cbAccountType->findText(a.AccountType));
    EdtBankName->setText(a.BankName);
    EdtBankAccount->setText(a.BankAccount);
    EdtBankAddress->setText(a.BankAddress);
    EdtYeMoney->setText(moneyShown(a.YeMoney));
    EdtLimitShu->setText(moneyShown(a.LimitShu));
    // Trimmed and upper-cased so that a stored code with spaces or in lower case still selects its
    // entry.
    selectListKey(cbStatus, a.Status.trimmed().toUpper());
    // Only the first ten characters are parsed, so a value with a time after the date still reads.
    // An empty or unparsable value shows as no end date.
    const QDate end = QDate::fromString(a.EndDate.left(10), QStringLiteral("yyyy-MM-dd"));
    dtpEndDate->setDate(end.isValid() ? end : kNoEndDate);
    EdtCreateDate->setText(a.CreateDate);
    EdtOperator->setText(a.Operator);
    EdtMemo->setText(a.Memo);
    m_loading = false;
}

void TFrmCW_AccountDetail::btnAddClick()
{
    if (m_dirty) {
        prompter().warning(QStringLiteral("请先保存,再新增!"));
        return;
    }
    // The new row comes from newAccount. m_dirty is set at once, so a second 新增 or a move is
    // refused until this account is saved.
    showAccount(FinanceAccounts(db(), context().session, context().clock).newAccount());
    m_inserting = true;
    m_dirty = true;
    EdtAccountName->setFocus();
}

void TFrmCW_AccountDetail::BtnSaveClick()
{
    // Starts from the loaded row, so fields not edited here (account number, balance, status,
    // creation date) keep their loaded values.
    AccountRow a = m_edit;
    a.AccountName = EdtAccountName->text().trimmed();
    a.ShuiMing = EdtShuiMing->text().trimmed();
    a.AccountType = cbAccountType->currentText();
    a.BankName = EdtBankName->text().trimmed();
    a.BankAccount = EdtBankAccount->text().trimmed();
    a.BankAddress = EdtBankAddress->text().trimmed();
    // The blank lowest date is saved as an empty end date.
    a.EndDate = dtpEndDate->date() == kNoEndDate ? QString() : dtpEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    a.Operator = EdtOperator->text().trimmed();
    a.Memo = EdtMemo->text();
    // A non-empty refusal text means the row is not acceptable and is shown as the warning.
    const QString refused = FinanceAccounts::accountRefusal(a);
    if (!refused.isEmpty()) {
        prompter().warning(refused);
        return;
    }
    // An empty limit counts as 0. Text that typedAmount cannot read as an amount refuses the save.
    const auto limit = typedAmount(EdtLimitShu->text().trimmed().isEmpty() ? QStringLiteral("0") : EdtLimitShu->text());
    if (!limit) {
        prompter().warning(QStringLiteral("限额必须是数字!"));
        EdtLimitShu->setFocus();
        EdtLimitShu->selectAll();
        return;
    }
    a.LimitShu = *limit;
    // On failure both flags stay set and the form keeps what was typed.
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] {
            FinanceAccounts(db(), context().session, context().clock).saveAccount(a, m_inserting);
        }))
        return;
    // The list shows the account as stored, its balance as the ledger has it.
    std::optional<AccountRow> stored;
    // If the reread fails or finds nothing, the row as typed is what goes into the list.
    runQuietly(QStringLiteral("finance account reload"),
               [&] { stored = FinanceAccounts(db(), context().session, context().clock).account(a.AccountID); });
    if (stored)
        a = *stored;
    TCW_Dm &dm = financeData(context());
    // A new account becomes the last row and the current one. For example, with three rows listed,
    // it is appended at index 3.
    if (m_inserting) {
        dm.qryAccount.append(a);
        dm.currentAccount = int(dm.qryAccount.size()) - 1;
    } else if (dm.currentAccount >= 0 && dm.currentAccount < dm.qryAccount.size()) {
        dm.qryAccount[dm.currentAccount] = a;
    }
    m_inserting = false;
    m_dirty = false;
    showAccount(a);
    prompter().information(QStringLiteral("保存成功!"));
}

void TFrmCW_AccountDetail::moveBy(int step)
{
    TCW_Dm &dm = financeData(context());
    const int to = dm.currentAccount + step;
    // Moving is refused while a new account is unsaved or when the target falls outside the list.
    // For example, 前单 at index 0 aims at -1 and does nothing.
    if (m_inserting || to < 0 || to >= dm.qryAccount.size())
        return;
    if (m_dirty) {
        // What was typed is not dropped by moving on.
        prompter().warning(QStringLiteral("请先保存!"));
        return;
    }
    dm.currentAccount = to;
    m_dirty = false;
    showAccount(dm.qryAccount.at(to));
}

void TFrmCW_AccountDetail::reject()
{
    // Both flags are reset on close, so what was typed is dropped without a question.
    m_inserting = false;
    m_dirty = false;
    TFrmPub_UntPopWin::reject();
}

} // namespace lumba::stock

#include "moc_UntCW_AccountDetail.cpp"
