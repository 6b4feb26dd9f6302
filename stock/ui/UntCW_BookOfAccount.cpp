/*
 * Shows the cash journal for a date range in a grid, with a tree of income and expense types
 * beside it and a footer holding the row count and the income and expense sums. On first show both
 * dates are today, the tree holds every type, and the whole range is read. 刷新 rereads every type
 * for the range, choosing a node reads that type only, and 查询 runs a query built in a separate
 * dialog. Every path ends in showRows, and printing and exporting use the rows currently in the
 * model.
 */
#include "stock/ui/UntCW_BookOfAccount.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/GridFooter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "stock/ui/FinanceWindows.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCW_QryInFrm.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// The grid's columns in display order, with the caption and cell reader for each journal field.
QList<RowColumn<JournalRow>> journalColumns()
{
    using J = JournalRow;
    return {{QStringLiteral("摘要"), [](const J &j) -> Cell { return j.OpLog; }},
            {QStringLiteral("帐户"), [](const J &j) -> Cell { return j.AccountName; }},
            {QStringLiteral("收入"), [](const J &j) -> Cell { return j.MoneyIn; }},
            {QStringLiteral("支出"), [](const J &j) -> Cell { return j.MoneyOut; }},
            {QStringLiteral("余额"), [](const J &j) -> Cell { return j.Balance; }},
            {QStringLiteral("日期"), [](const J &j) -> Cell { return j.CreateDate; }},
            {QStringLiteral("经手人"), [](const J &j) -> Cell { return j.Operator; }}};
}

} // namespace

TFrmCW_BookOfAccount::TFrmCW_BookOfAccount(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCW_BookOfAccount"));
    setWindowTitle(QStringLiteral("日记帐薄"));
    pgc->setTabText(0, QStringLiteral("日记帐薄"));
    resize(1000, 620);
    btnAdd->hide();
    btnDel->hide();
    BtnSave->hide();
    btnQuery = insertBarButton(Panel1, BtnExit, QStringLiteral("btnQuery"), QStringLiteral("查询"));
    btnPrint = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrint"), QStringLiteral("打印"));
    btnExport = insertBarButton(Panel1, BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));

    auto *layout = new QVBoxLayout(TabSheet1);
    auto *range = new QHBoxLayout;
    dtpStart = financeDate(TabSheet1, "dtpStart");
    dtpEnd = financeDate(TabSheet1, "dtpEnd");
    btnRead = new QPushButton(QStringLiteral("刷新"), TabSheet1);
    btnRead->setObjectName(QStringLiteral("btnRead"));
    btnRead->setMinimumSize(80, 32);
    range->addWidget(new QLabel(QStringLiteral("日期"), TabSheet1));
    range->addWidget(dtpStart);
    range->addWidget(new QLabel(QStringLiteral("至"), TabSheet1));
    range->addWidget(dtpEnd);
    range->addWidget(btnRead);
    range->addStretch(1);
    layout->addLayout(range);

    auto *split = new QSplitter(TabSheet1);
    auto *left = new QWidget(split);
    auto *l = new QVBoxLayout(left);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("收支单据类型"), left));
    TV = new QTreeWidget(left);
    TV->setObjectName(QStringLiteral("TV"));
    styleStockTree(TV);
    l->addWidget(TV);
    auto *right = new QWidget(split);
    auto *r = new QVBoxLayout(right);
    r->setContentsMargins(0, 0, 0, 0);
    grid = makeRowGrid(right, QStringLiteral("grid"));
    // Journal rows are keyed by OpLsh.
    m_model = new RowTableModel<JournalRow>(journalColumns(), [](const JournalRow &j) { return j.OpLsh; }, this);
    grid->setModel(m_model);
    gridFooter = new GridFooter(grid, right, QStringLiteral("gridFooter"));
    r->addWidget(grid, 1);
    r->addWidget(gridFooter);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    // The tree starts at 200 pixels and the grid at 800, and the grid takes any extra width.
    split->setSizes({200, 800});
    layout->addWidget(split, 1);

    connect(btnRead, &QPushButton::clicked, this, &TFrmCW_BookOfAccount::LoadJournal);
    // currentItemChanged can pass a null item, which TVChange ignores.
    connect(TV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TVChange(item); });
    connect(btnQuery, &QPushButton::clicked, this, &TFrmCW_BookOfAccount::btnQueryClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmCW_BookOfAccount::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmCW_BookOfAccount::btnExportClick);
}

void TFrmCW_BookOfAccount::firstShow()
{
    const QDate today = context().clock.today();
    dtpStart->setDate(today);
    dtpEnd->setDate(today);
    QList<TreeNode> nodes;
    runQuietly(QStringLiteral("journal types"), [&] {
        for (const InOutTypeRow &t : FinanceAccounts(db(), context().session, context().clock).allTypes())
            nodes << TreeNode{t.InOutTypeID, t.InOutTypeName};
    });
    // With the tree's signals blocked, filling it does not fire TVChange, so the first read covers
    // every type.
    const QSignalBlocker block(TV);
    fillStockTree(TV, nodes);
    LoadJournal();
}

void TFrmCW_BookOfAccount::showRows(const QList<JournalRow> &rows)
{
    m_model->setRows(rows);
    // Sums income and expense over the rows shown. For example, rows with income 10 and 5 and
    // expense 0 and 3 give a footer of 2, 合计, 15, 3, written in moneyShown's format.
    Money in, out;
    for (const JournalRow &j : rows) {
        in += j.MoneyIn;
        out += j.MoneyOut;
    }
    gridFooter->setTexts({QString::number(rows.size()), QStringLiteral("合计"), moneyShown(in), moneyShown(out)});
    // Widths are fitted to the new contents and can then be dragged. fitColumns runs afterwards so
    // the footer follows the new widths.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->resizeColumnsToContents();
    gridFooter->fitColumns();
}

void TFrmCW_BookOfAccount::LoadJournal()
{
    QList<JournalRow> rows;
    // The result is not checked: if the read fails, rows stays empty and the grid and footer show
    // nothing.
    runQuietly(QStringLiteral("journal"), [&] {
        rows = FinanceAccounts(db(), context().session, context().clock).journal(dtpStart->date(), dtpEnd->date());
    });
    showRows(rows);
}

// Reads the same date range restricted to the node's key. Unlike 刷新, a failed read here keeps the
// rows already shown.
void TFrmCW_BookOfAccount::TVChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    QList<JournalRow> rows;
    if (runQuietly(QStringLiteral("journal of a type"), [&] {
            rows = FinanceAccounts(db(), context().session, context().clock)
                       .journal(dtpStart->date(), dtpEnd->date(), stockNodeKey(item));
        }))
        showRows(rows);
}

void TFrmCW_BookOfAccount::btnQueryClick()
{
    // The query dialog is opened under the key RiJiZhang. An empty query means nothing was chosen,
    // and the grid stays as it is.
    const BoundQuery query = askFinanceQuery(context(), this, QStringLiteral("RiJiZhang"));
    if (query.isEmpty())
        return;
    QList<JournalRow> rows;
    if (runScreenAction(prompter(), QStringLiteral("查询失败!"),
                        [&] { rows = FinanceAccounts(db(), context().session, context().clock).journalOf(query); }))
        showRows(rows);
}

void TFrmCW_BookOfAccount::btnPrintClick()
{
    // Previews the model's current rows under the journal detail title.
    previewGrid(context(), this, *m_model, {QStringLiteral("出纳日记流水帐明细")});
}

void TFrmCW_BookOfAccount::btnExportClick()
{
    ExportGridToFile(m_model);
}

} // namespace lumba::stock

#include "moc_UntCW_BookOfAccount.cpp"
