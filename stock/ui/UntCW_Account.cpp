/*
 * Shows the finance accounts in a grid and drives their editing and status changes. On first show
 * the list is read into the shared finance data (qryAccount) and then copied into the grid model.
 * The account editor works on that same shared list and its current index. For that reason, every
 * path that changes a grid row writes the model's rows back to qryAccount, and the grid is
 * refilled from it when the editor closes. The status buttons all go through changeStatus, which
 * asks first and then stores the change. Closing the window empties the shared list and resets its
 * index.
 */
#include "stock/ui/UntCW_Account.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "stock/ui/FinanceWindows.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCW_AccountDetail.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// The grid's columns in display order, each with its caption and the way its cell is read from an
// AccountRow. The status column shows accountStatusText of the stored code, not the code itself.
QList<RowColumn<AccountRow>> accountColumns()
{
    using A = AccountRow;
    return {{QStringLiteral("状态"), [](const A &a) -> Cell { return accountStatusText(a.Status); }},
            {QStringLiteral("类型"), [](const A &a) -> Cell { return a.AccountType; }},
            {QStringLiteral("出纳帐号"), [](const A &a) -> Cell { return a.AccountID; }},
            // The name beside the number: the accounts the program makes
            // for itself (on-account collections, card recharges) are keyed
            // by a code and known by their name.
            {QStringLiteral("帐户名称"), [](const A &a) -> Cell { return a.AccountName; }},
            {QStringLiteral("帐户描述"), [](const A &a) -> Cell { return a.ShuiMing; }},
            {QStringLiteral("限额"), [](const A &a) -> Cell { return a.LimitShu; }},
            {QStringLiteral("余额"), [](const A &a) -> Cell { return a.YeMoney; }},
            {QStringLiteral("有效日期"), [](const A &a) -> Cell { return a.EndDate; }},
            {QStringLiteral("结算银行"), [](const A &a) -> Cell { return a.BankName; }},
            {QStringLiteral("银行帐号"), [](const A &a) -> Cell { return a.BankAccount; }},
            {QStringLiteral("建帐日期"), [](const A &a) -> Cell { return a.CreateDate; }},
            {QStringLiteral("建帐人"), [](const A &a) -> Cell { return a.Operator; }},
            {QStringLiteral("备注"), [](const A &a) -> Cell { return a.Memo; }}};
}

} // namespace

TFrmCW_Account::TFrmCW_Account(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCW_Account"));
    setWindowTitle(QStringLiteral("现金总帐设置"));
    pgc->setTabText(0, QStringLiteral("现金总帐设置"));
    resize(1000, 600);
    BtnSave->setText(QStringLiteral("编辑"));
    // Each of the three buttons is inserted just before the exit button, so the bar reads 注销, 停用,
    // 恢复, then exit.
    btnCancel = insertBarButton(Panel1, BtnExit, QStringLiteral("btnCancel"), QStringLiteral("注销"));
    btnStop = insertBarButton(Panel1, BtnExit, QStringLiteral("btnStop"), QStringLiteral("停用"));
    btnResume = insertBarButton(Panel1, BtnExit, QStringLiteral("btnResume"), QStringLiteral("恢复"));
    // "删除" stands with the status changes.
    auto *bar = Panel1->layout();
    // Once removed, the delete button is put back at the stop button's index, so it lands between
    // 注销 and 停用. The cast relies on the bar's layout being a QBoxLayout.
    bar->removeWidget(btnDel);
    static_cast<QBoxLayout *>(bar)->insertWidget(bar->indexOf(btnStop), btnDel);

    auto *layout = new QVBoxLayout(TabSheet1);
    auto *group = new QGroupBox(QStringLiteral("出纳帐套"), TabSheet1);
    auto *g = new QVBoxLayout(group);
    grid = makeRowGrid(group, QStringLiteral("grid"));
    // Rows are keyed by their account number.
    m_model = new RowTableModel<AccountRow>(accountColumns(), [](const AccountRow &a) { return a.AccountID; }, this);
    grid->setModel(m_model);
    grid->horizontalHeader()->setDefaultSectionSize(100);
    g->addWidget(grid);
    layout->addWidget(group);

    // Only 新增 opens the editor on a new account. The relabelled 编辑 button and a double-click both
    // open it on the current row.
    connect(btnAdd, &QPushButton::clicked, this, [this] { ShowDetailFrom(QStringLiteral("add")); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { ShowDetailFrom(QStringLiteral("mod")); });
    connect(grid, &QTableView::doubleClicked, this, [this] { ShowDetailFrom(QStringLiteral("mod")); });
    connect(btnCancel, &QPushButton::clicked, this, &TFrmCW_Account::btnCancelClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCW_Account::btnDelClick);
    connect(btnStop, &QPushButton::clicked, this, &TFrmCW_Account::btnStopClick);
    connect(btnResume, &QPushButton::clicked, this, &TFrmCW_Account::btnResumeClick);
}

void TFrmCW_Account::firstShow()
{
    LoadAccounts();
}

void TFrmCW_Account::LoadAccounts()
{
    TCW_Dm &dm = financeData(context());
    runQuietly(QStringLiteral("finance accounts"),
               [&] { dm.qryAccount = FinanceAccounts(db(), context().session, context().clock).listedAccounts(); });
    m_model->setRows(dm.qryAccount);
    // The first row is selected, or none when the list is empty.
    selectGridRow(grid, m_model->rowCount() > 0 ? 0 : -1);
}

// Passes the grid's rows and current row to the editor through the shared finance data and runs
// the editor modally. Afterwards it takes back the list, which may now be edited or one row
// longer, and selects the row the editor ended on. "mod" needs a selected row. "add" may pass -1,
// and the editor then starts a new account.
void TFrmCW_Account::ShowDetailFrom(const QString &mode)
{
    const int r = gridRow(grid);
    if (mode != QLatin1String("add") && r < 0)
        return;
    TCW_Dm &dm = financeData(context());
    // Copies the grid first, so the editor starts from what is on screen, including any status
    // changes made here.
    dm.qryAccount = m_model->rows();
    dm.currentAccount = r;
    TFrmCW_AccountDetail detail(context(), this);
    // The editor lives on the stack, so it must not delete itself when it closes.
    detail.setAttribute(Qt::WA_DeleteOnClose, false);
    detail.EditMode = mode;
    detail.ShowModal();
    m_model->setRows(dm.qryAccount);
    selectGridRow(grid, dm.currentAccount);
}

// Deletion (SC) goes through deleteAccount, which can report that it did not delete. Any other
// code only calls setStatus, and changed stays true.
void TFrmCW_Account::changeStatus(const QString &verb, const QString &status)
{
    const int r = gridRow(grid);
    if (r < 0)
        return;
    AccountRow a = m_model->row(r);
    if (!prompter().ask(QStringLiteral("确认要") + verb + a.AccountID + QStringLiteral("帐号吗?"), Prompter::Icon::Warning,
                        QStringLiteral("提示"), status == QLatin1String("SC")))
        return;
    const bool deleting = status == QLatin1String("SC");
    bool changed = true;
    // When the stored action fails, neither the grid nor the shared list changes.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
            FinanceAccounts accounts(db(), context().session, context().clock);
            if (deleting)
                changed = accounts.deleteAccount(a.AccountID);
            else
                accounts.setStatus(a.AccountID, status);
        }))
        return;
    if (!changed) {
        // Money arrived after the balance was checked: the account stays,
        // shown with its balance as it is now.
        runQuietly(QStringLiteral("finance account reload"), [&] {
            // If the reread fails or finds nothing, the row keeps the values it had.
            if (const auto stored = FinanceAccounts(db(), context().session, context().clock).account(a.AccountID))
                a = *stored;
        });
        m_model->setRow(r, a);
        financeData(context()).qryAccount = m_model->rows();
        prompter().information(QStringLiteral("帐户余额不等于0,不能删除!"));
        return;
    }
    // The row takes the new code locally instead of being reread. A deleted account therefore
    // stays in the grid, shown with status SC.
    a.Status = status;
    m_model->setRow(r, a);
    financeData(context()).qryAccount = m_model->rows();
}

void TFrmCW_Account::btnCancelClick()
{
    changeStatus(QStringLiteral("注销"), QStringLiteral("ZX"));
}

// Rereads the balance and puts only that field into the row; if the account is not found, the
// listed balance stands. A non-zero balance refuses deletion here, and deleteAccount checks again
// when it runs.
void TFrmCW_Account::btnDelClick()
{
    const int r = gridRow(grid);
    if (r < 0)
        return;
    // The balance as it stands now, not as the list read it.
    std::optional<AccountRow> stored;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
            stored = FinanceAccounts(db(), context().session, context().clock).account(m_model->row(r).AccountID);
        }))
        return;
    if (stored) {
        AccountRow shown = m_model->row(r);
        shown.YeMoney = stored->YeMoney;
        m_model->setRow(r, shown);
    }
    if (!m_model->row(r).YeMoney.isZero()) {
        prompter().information(QStringLiteral("帐户余额不等于0,不能删除!"));
        return;
    }
    changeStatus(QStringLiteral("删除"), QStringLiteral("SC"));
}

void TFrmCW_Account::btnStopClick()
{
    changeStatus(QStringLiteral("停用"), QStringLiteral("TY"));
}

void TFrmCW_Account::btnResumeClick()
{
    changeStatus(QStringLiteral("恢复"), QStringLiteral("ZC"));
}

// Clears the shared list and index so that a later opening does not start from this window's rows.
void TFrmCW_Account::reject()
{
    TCW_Dm &dm = financeData(context());
    dm.qryAccount.clear();
    dm.currentAccount = -1;
    TFrmPub_UntRightMain::reject();
}

} // namespace lumba::stock

#include "moc_UntCW_Account.cpp"
