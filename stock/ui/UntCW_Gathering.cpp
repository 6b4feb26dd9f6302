/*
 * Shows the receivables of on-account clients. A tree on the left holds an all-clients root and
 * one node per named client. Choosing a node or a client in the code box reloads the open charges
 * for the date range onto the first page and refilters the settlements on the second page.
 * Settlements are read into m_allReceived when the second page becomes current, or after a
 * checkout while it is shown, and are then filtered in memory by client. The current settlement's
 * charges fill the lower grid. Checkout and charge reload the open charges after their dialogs
 * close; print and export work on the open-charge model.
 */
#include "stock/ui/UntCW_Gathering.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/HeadOfficeAccess.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/GridFooter.h"
#include "core/ui/LookupList.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/WindowOpening.h"
#include "core/ui/reports/GridPrinter.h"
#include "stock/ui/FinanceWindows.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCW_GatheringAdd.h"

#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// This is the key of the tree's root node. When CurrentView equals it, queries get an empty client
// id and the settlement filter gets an empty client, which means no client filter.
const QString kAllClients = QStringLiteral("rpt1");
// The settlement window is looked up by this object name in the context's windows.
const QString kSettlementWindow = QStringLiteral("TFrmHY_GuazhangCheckout");

using LogRow = OnAccountLogRow;

QList<RowColumn<LogRow>> openChargeColumns()
{
    // Column 3 holds r.open(), which showOpen totals, with its label in column 2. Reordering the
    // columns means changing those indexes too.
    return {{QStringLiteral("单号"), [](const LogRow &r) -> Cell { return r.CKSN; }},
            {QStringLiteral("客户编号"), [](const LogRow &r) -> Cell { return r.CardCode; }},
            {QStringLiteral("挂帐客户"), [](const LogRow &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("挂帐金额"), [](const LogRow &r) -> Cell { return r.open(); }},
            {QStringLiteral("挂帐日期"), [](const LogRow &r) -> Cell { return r.CheckoutDate; }},
            {QStringLiteral("挂帐时间"), [](const LogRow &r) -> Cell { return r.CreateTime; }},
            {QStringLiteral("经手人"), [](const LogRow &r) -> Cell { return r.Operator; }},
            {QStringLiteral("备注"), [](const LogRow &r) -> Cell { return r.Memo; }}};
}

QList<RowColumn<LogRow>> settlementColumns()
{
    // Column 1 is the CardValue that filterReceived totals under the grid.
    return {{QStringLiteral("挂帐客户"), [](const LogRow &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("结算金额"), [](const LogRow &r) -> Cell { return r.CardValue; }},
            {QStringLiteral("结算方式"), [](const LogRow &r) -> Cell { return r.CheckTypeName; }},
            {QStringLiteral("结算日期"), [](const LogRow &r) -> Cell { return r.GzCheckDate; }},
            {QStringLiteral("结算时间"), [](const LogRow &r) -> Cell { return r.CreateTime; }},
            {QStringLiteral("经手人"), [](const LogRow &r) -> Cell { return r.GzCheckOperator; }}};
}

QList<RowColumn<LogRow>> settledChargeColumns()
{
    // Column 2 is the GzCheckMoney that ReceivedChange totals.
    return {{QStringLiteral("挂帐客户"), [](const LogRow &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("客户编号"), [](const LogRow &r) -> Cell { return r.CardCode; }},
            {QStringLiteral("结算金额"), [](const LogRow &r) -> Cell { return r.GzCheckMoney; }},
            {QStringLiteral("结算日期"), [](const LogRow &r) -> Cell { return r.GzCheckDate; }},
            {QStringLiteral("经手人"), [](const LogRow &r) -> Cell { return r.GzCheckOperator; }},
            {QStringLiteral("挂帐日期"), [](const LogRow &r) -> Cell { return r.CheckoutDate; }},
            {QStringLiteral("收银员"), [](const LogRow &r) -> Cell { return r.Operator; }}};
}

// The sum of a money column under it, "合计:" before it when asked.
void moneySumFooter(GridFooter *footer, QTableView *grid, const RowTableModel<LogRow> &model, int column, Money (*value)(const LogRow &),
               int labelColumn = -1)
{
    // The value is summed over every row of the model. For example, rows of 120.00 and 30.50 put
    // 150.50 under the column.
    Money total;
    for (const LogRow &r : model.rows())
        total += value(r);
    // There is one empty text per model column, and only the label and sum cells are filled. With
    // labelColumn at -1 no label is set, and column must be below columnCount.
    QStringList texts(model.columnCount());
    if (labelColumn >= 0)
        texts[labelColumn] = QStringLiteral("合计:");
    texts[column] = moneyShown(total);
    footer->setTexts(texts);
    // The grid is resized to its contents before fitColumns, so the footer can line up with the
    // grid's final widths.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->resizeColumnsToContents();
    footer->fitColumns();
}

QTableView *receivablesGrid(QWidget *parent, QLayout *layout, const QString &name, RowTableModel<LogRow> *model,
                           GridFooter *&footer)
{
    // The footer is named after the grid and returned through the reference, so the caller's
    // footer member is set at the same time as the grid.
    QTableView *grid = makeRowGrid(parent, name);
    grid->setModel(model);
    footer = new GridFooter(grid, parent, name + QStringLiteral("Footer"));
    layout->addWidget(grid);
    layout->addWidget(footer);
    return grid;
}

} // namespace

TFrmCW_Gathering::TFrmCW_Gathering(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCW_Gathering"));
    setWindowTitle(QStringLiteral("应收款"));
    resize(1000, 640);
    btnAdd->hide();
    btnDel->hide();
    BtnSave->hide();
    btnCheckout = insertBarButton(Panel1, BtnExit, QStringLiteral("btnCheckout"), QStringLiteral("结账"));
    btnCharge = insertBarButton(Panel1, BtnExit, QStringLiteral("btnCharge"), QStringLiteral("记帐"));
    btnPrint = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrint"), QStringLiteral("打印"));
    btnExport = insertBarButton(Panel1, BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));

    // Each of the three models is given CardOpLsh as its row key.
    m_open = new RowTableModel<LogRow>(openChargeColumns(), [](const LogRow &r) { return r.CardOpLsh; }, this);
    m_received = new RowTableModel<LogRow>(settlementColumns(), [](const LogRow &r) { return r.CardOpLsh; }, this);
    m_settled = new RowTableModel<LogRow>(settledChargeColumns(), [](const LogRow &r) { return r.CardOpLsh; }, this);
    // Only the lambda is stored here; the client list is filled when firstShow opens it.
    m_clients = onAccountClientList(this, [this] { return receivables().storeClients(); });

    // The tree, the dates and the client box stand beside both pages.
    auto *body = new QWidget(this);
    auto *outer = new QHBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    const TreeSplit parts = splitWithTree(body, QStringLiteral("应收款类型"), 220);
    TV = parts.tree;
    QWidget *right = parts.right;
    QVBoxLayout *r = parts.rightLayout;
    auto *range = new QHBoxLayout;
    dtpStart = financeDate(right, "dtpStart");
    dtpEnd = financeDate(right, "dtpEnd");
    EdtClient = new TCodeEdMlt(right);
    EdtClient->setObjectName(QStringLiteral("EdtClient"));
    EdtClient->setMinimumSize(200, 32);
    EdtClient->setCodeQuery(m_clients);
    EdtClient->setReturnFieldName(QStringLiteral("UnitName"));
    EdtClient->setPrompter(&prompter());
    range->addWidget(new QLabel(QStringLiteral("日期"), right));
    range->addWidget(dtpStart);
    range->addWidget(new QLabel(QStringLiteral("至"), right));
    range->addWidget(dtpEnd);
    range->addWidget(new QLabel(QStringLiteral("挂帐客户"), right));
    range->addWidget(EdtClient);
    range->addStretch(1);
    r->addLayout(range);
    // The pages move from the window's body into the right-hand side.
    pgc->setParent(right);
    r->addWidget(pgc, 1);
    outer->addWidget(parts.split);
    if (auto *windowLayout = qobject_cast<QBoxLayout *>(layout()))
        windowLayout->insertWidget(windowLayout->indexOf(Panel1) + 1, body, 1);

    pgc->setTabText(0, QStringLiteral("应收款"));
    auto *openPage = new QVBoxLayout(TabSheet1);
    gridOpen = receivablesGrid(TabSheet1, openPage, QStringLiteral("gridOpen"), m_open, footerOpen);
    auto *receivedPage = new QWidget(pgc);
    receivedPage->setObjectName(QStringLiteral("TabSheet2"));
    auto *rp = new QVBoxLayout(receivedPage);
    gridReceived = receivablesGrid(receivedPage, rp, QStringLiteral("gridReceived"), m_received, footerReceived);
    boxSettled = new QGroupBox(QStringLiteral("挂帐应收款应收款帐单"), receivedPage);
    boxSettled->setObjectName(QStringLiteral("boxSettled"));
    auto *bs = new QVBoxLayout(boxSettled);
    gridSettled = receivablesGrid(boxSettled, bs, QStringLiteral("gridSettled"), m_settled, footerSettled);
    rp->addWidget(boxSettled, 1);
    pgc->addTab(receivedPage, QStringLiteral("已收款"));

    // While firstShow fills the tree, signals are blocked, so this handler does not run then and
    // firstShow loads the view itself.
    connect(TV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TVChange(item); });
    EdtClient->OnCodeChange = [this](TCodeEdMlt *) { ClientChange(); };
    // Settlements are read only when the second page becomes current, not on every tree or client
    // change.
    connect(pgc, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            LoadReceived();
    });
    // Moving to another row in the settlements grid reloads the charges that settlement covered.
    connect(gridReceived->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ReceivedChange(); });
    connect(btnCheckout, &QPushButton::clicked, this, &TFrmCW_Gathering::btnCheckoutClick);
    connect(btnCharge, &QPushButton::clicked, this, &TFrmCW_Gathering::btnChargeClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmCW_Gathering::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmCW_Gathering::btnExportClick);
}

Receivables TFrmCW_Gathering::receivables()
{
    // Each call builds a new Receivables on the head-office access, so no query state carries over
    // between calls.
    return Receivables(headOfficeOf(context()), context().session, context().clock);
}

void TFrmCW_Gathering::firstShow()
{
    const QDate today = context().clock.today();
    dtpStart->setDate(QDate(today.year(), today.month(), 1));
    dtpEnd->setDate(today);
    EdtClient->setText(QStringLiteral("全部"));
    // The root node is kept even if the head office cannot be opened; in that case it is the only
    // node in the tree.
    QList<TreeNode> nodes{{kAllClients, QStringLiteral("挂帐应收款")}};
    runQuietly(QStringLiteral("receivables clients"), [&] {
        if (!context().PubDM.openHeadOffice(&prompter()))
            return;
        m_clients->open();
        // Clients whose names are blank after trimming are left out of the tree.
        for (const OnAccountClient &c : m_clients->rows())
            if (!c.UnitName.trimmed().isEmpty())
                nodes << TreeNode{c.WldwID, c.UnitName, 0};
    });
    {
        // The blocker keeps TVChange from running for each item added while the tree is filled and
        // its current item is set.
        const QSignalBlocker block(TV);
        fillStockTree(TV, nodes);
        TV->expandAll();
        TV->setCurrentItem(TV->topLevelItem(0));
    }
    // Because the signal was blocked, the view and the received-client filter are reset here by
    // hand before loading.
    CurrentView = kAllClients;
    m_receivedClient.clear();
    LoadView();
}

void TFrmCW_Gathering::showOpen(const QList<OnAccountLogRow> &rows)
{
    m_open->setRows(rows);
    moneySumFooter(footerOpen, gridOpen, *m_open, 3, [](const LogRow &r) { return r.open(); }, 2);
    // The first row is selected, or nothing when there are no rows.
    selectGridRow(gridOpen, rows.isEmpty() ? -1 : 0);
}

void TFrmCW_Gathering::LoadView()
{
    QList<OnAccountLogRow> rows;
    runQuietly(QStringLiteral("receivables"), [&] {
        rows = receivables().openCharges(dtpStart->date(), dtpEnd->date(),
                                         CurrentView == kAllClients ? QString() : CurrentView);
    });
    showOpen(rows);
}

void TFrmCW_Gathering::filterReceived(const QString &title, const QString &client)
{
    // LoadReceived recovers the title by chopping this suffix off, so the box title must keep
    // ending with it.
    boxSettled->setTitle(title + QStringLiteral("应收款帐单"));
    m_receivedClient = client;
    QList<OnAccountLogRow> shown;
    for (const OnAccountLogRow &r : m_allReceived)
        if (client.isEmpty() ? !r.CardCode.isNull() : r.CardCode.compare(client, Qt::CaseInsensitive) == 0)
            shown << r;
    m_received->setRows(shown);
    moneySumFooter(footerReceived, gridReceived, *m_received, 1, [](const LogRow &r) { return r.CardValue; });
    selectGridRow(gridReceived, shown.isEmpty() ? -1 : 0);
    // ReceivedChange is called directly so the lower grid follows the new first row, or is emptied
    // when no row is left.
    ReceivedChange();
}

void TFrmCW_Gathering::TVChange(QTreeWidgetItem *item)
{
    // A null item, such as when the tree loses its current item, changes nothing.
    if (!item)
        return;
    CurrentView = stockNodeKey(item);
    LoadView();
    // The node's text becomes the settlements box title, and the root node clears the client
    // filter.
    filterReceived(item->text(0), CurrentView == kAllClients ? QString() : CurrentView);
}

void TFrmCW_Gathering::ClientChange()
{
    // ClientChange does nothing while the box has no current client or an empty code. It leaves
    // CurrentView unchanged, so a later LoadView goes back to the tree's choice.
    if (!m_clients->hasCurrent() || EdtClient->CodeText().isEmpty())
        return;
    const OnAccountClient client = m_clients->current();
    QList<OnAccountLogRow> rows;
    runQuietly(QStringLiteral("receivables of a client"),
               [&] { rows = receivables().openCharges(dtpStart->date(), dtpEnd->date(), client.WldwID); });
    showOpen(rows);
    // The box title shows the client's text as it appears in the code box.
    filterReceived(EdtClient->text(), client.WldwID);
}

void TFrmCW_Gathering::LoadReceived()
{
    runQuietly(QStringLiteral("settlements"), [&] { m_allReceived = receivables().settlements(dtpStart->date(), dtpEnd->date()); });
    // The same title and client filter are applied again to the new settlements.
    filterReceived(boxSettled->title().chopped(QStringLiteral("应收款帐单").size()), m_receivedClient);
}

void TFrmCW_Gathering::ReceivedChange()
{
    // gridRow gives -1 when no row is selected; rows then stays empty and the lower grid and its
    // total are cleared.
    const int r = gridRow(gridReceived);
    QList<OnAccountLogRow> rows;
    if (r >= 0)
        runQuietly(QStringLiteral("settled charges"), [&] { rows = receivables().settledBy(m_received->row(r).CardOpLsh); });
    m_settled->setRows(rows);
    moneySumFooter(footerSettled, gridSettled, *m_settled, 2, [](const LogRow &x) { return x.GzCheckMoney; });
}

void TFrmCW_Gathering::btnCheckoutClick()
{
    const int r = gridRow(gridOpen);
    if (r < 0)
        return;
    const OnAccountLogRow charge = m_open->row(r);
    // Delete-on-close is turned off so that this code deletes the window itself. The client is
    // passed as the WldwID and UnitName properties. A window that is not a QDialog is deleted
    // without exec.
    QWidget *w = makeWindowOrPage(context(), context().windows(), kSettlementWindow, this);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setProperty("WldwID", charge.CardCode);
    w->setProperty("UnitName", charge.ClientName);
    if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->exec();
    delete w;
    // The open charges are reloaded after the window closes, and the settlements are reloaded only
    // when their page is showing.
    LoadView();
    if (pgc->currentIndex() == 1)
        LoadReceived();
}

void TFrmCW_Gathering::btnChargeClick()
{
    // The dialog gets a pointer to this copy of the open charges. The inner scope destroys the
    // stack dialog before the view reloads, which is why delete-on-close is turned off.
    QList<OnAccountLogRow> charges = m_open->rows();
    {
        TFrmCW_GatheringAdd add(context(), this);
        add.setAttribute(Qt::WA_DeleteOnClose, false);
        add.ChargeDataSet = &charges;
        add.ShowModal();
    }
    LoadView();
}

void TFrmCW_Gathering::btnPrintClick()
{
    // Only the open-charges model is previewed, whichever page is showing.
    previewGrid(context(), this, *m_open, {QStringLiteral("挂帐应收款帐单表")});
}

void TFrmCW_Gathering::btnExportClick()
{
    // Export, like print, covers only the open charges.
    ExportGridToFile(m_open);
}

} // namespace lumba::stock

#include "moc_UntCW_Gathering.cpp"
