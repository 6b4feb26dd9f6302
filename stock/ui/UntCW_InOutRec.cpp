/*
 * Lists income and expense records by type. The constructor adds a query button and splits the
 * first tab between a tree of record types and the grid that the FinanceRecordList base provides.
 * firstShow fills the tree from FinanceAccounts, and each tree selection goes through TVChange to
 * LoadRecords, which reads that type's records from FinanceBook. The query button swaps the grid's
 * rows for the result of a query the user builds; makeEditor gives the base the income and expense
 * record editor.
 */
#include "stock/ui/UntCW_InOutRec.h"

#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "stock/FinanceAccounts.h"
#include "stock/ui/FinanceWindows.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCW_InOutRecDetail.h"
#include "stock/ui/UntCW_QryInFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// The grid's columns in display order; the first shows the record state as text worked out by
// recordStateText, not a stored field.
QList<RowColumn<InOutRecord>> recordColumns()
{
    using R = InOutRecord;
    return {{QStringLiteral("状态"), [](const R &r) -> Cell { return recordStateText(r); }},
            {QStringLiteral("单号"), [](const R &r) -> Cell { return r.BillID; }},
            {QStringLiteral("填单日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("单据类型"), [](const R &r) -> Cell { return r.InOutTypeName; }},
            {QStringLiteral("收/付款去向"), [](const R &r) -> Cell { return r.AccountName; }},
            {QStringLiteral("收/付款方式"), [](const R &r) -> Cell { return r.CheckTypeName; }},
            {QStringLiteral("收/付款金额"), [](const R &r) -> Cell { return r.SumMoney; }},
            {QStringLiteral("记帐科目"), [](const R &r) -> Cell { return r.KeMuName; }},
            {QStringLiteral("往来单位"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("经手人"), [](const R &r) -> Cell { return r.Auditor; }},
            {QStringLiteral("审核人"), [](const R &r) -> Cell { return r.Assessor; }},
            {QStringLiteral("审核日期"), [](const R &r) -> Cell { return r.AuditDate; }},
            {QStringLiteral("备注"), [](const R &r) -> Cell { return r.Memo; }}};
}

} // namespace

TFrmCW_InOutRec::TFrmCW_InOutRec(AppContext &ctx, QWidget *parent)
    : FinanceRecordList(ctx, parent, recordColumns(), QStringLiteral("收支单据明细表"))
{
    setObjectName(QStringLiteral("TFrmCW_InOutRec"));
    setWindowTitle(QStringLiteral("收支管理"));
    pgc->setTabText(0, QStringLiteral("收支管理"));
    resize(1000, 620);
    // insertBarButton places the query button in Panel1 relative to btnPrint.
    btnQuery = insertBarButton(Panel1, btnPrint, QStringLiteral("btnQuery"), QStringLiteral("查询"));
    auto *layout = new QHBoxLayout(TabSheet1);
    auto *split = new QSplitter(TabSheet1);
    auto *left = new QWidget(split);
    auto *l = new QVBoxLayout(left);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("收支单据类型"), left));
    TV = new QTreeWidget(left);
    TV->setObjectName(QStringLiteral("TV"));
    styleStockTree(TV);
    l->addWidget(TV);
    split->addWidget(left);
    // The base's grid moves into the right side of the splitter; stretch factor 1 gives it the
    // extra width, from a start of 200 px for the tree and 800 px for the grid.
    split->addWidget(grid);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 800});
    layout->addWidget(split);
    // Each change of the current tree item loads the records of that type.
    connect(TV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TVChange(item); });
    connect(btnQuery, &QPushButton::clicked, this, &TFrmCW_InOutRec::btnQueryClick);
}

FinanceRecordEditor *TFrmCW_InOutRec::makeEditor()
{
    return new TFrmCW_InOutRecDetail(context(), this);
}

void TFrmCW_InOutRec::firstShow()
{
    QList<TreeNode> nodes;
    runQuietly(QStringLiteral("finance record types"), [&] {
        for (const InOutTypeRow &t : FinanceAccounts(db(), context().session, context().clock).recordListTypes())
            nodes << TreeNode{t.InOutTypeID, t.InOutTypeName};
    });
    {
        // With the tree's signals blocked, filling it starts no load for the items added one by
        // one.
        const QSignalBlocker block(TV);
        fillStockTree(TV, nodes);
        TV->expandAll();
    }
    // Selecting the first item after the blocker ends gives exactly one load; with no types there
    // is no item change, so LoadRecords runs directly with CurrentTypeID still empty.
    if (TV->topLevelItemCount() > 0)
        TV->setCurrentItem(TV->topLevelItem(0));
    else
        LoadRecords();
}

void TFrmCW_InOutRec::TVChange(QTreeWidgetItem *item)
{
    // A null item leaves CurrentTypeID and the grid as they were.
    if (!item)
        return;
    CurrentTypeID = stockNodeKey(item);
    LoadRecords();
}

void TFrmCW_InOutRec::LoadRecords()
{
    QList<InOutRecord> records;
    runQuietly(QStringLiteral("finance records"),
               [&] { records = FinanceBook(db(), context().session, context().clock).monthRecords(CurrentTypeID); });
    // records starts empty, so showRecords clears the grid whenever the read hands back no rows.
    showRecords(records);
}

void TFrmCW_InOutRec::btnQueryClick()
{
    const BoundQuery query = askFinanceQuery(context(), this, QStringLiteral("inOutRec"));
    // An empty query leaves the grid as it is.
    if (query.isEmpty())
        return;
    QList<InOutRecord> records;
    // The grid is replaced only when runScreenAction returns true. CurrentTypeID is not changed by
    // a query, so choosing another tree item goes back to listing by type.
    if (runScreenAction(prompter(), QStringLiteral("查询失败!"),
                        [&] { records = FinanceBook(db(), context().session, context().clock).recordsOf(query); }))
        showRecords(records);
}

} // namespace lumba::stock

#include "moc_UntCW_InOutRec.cpp"
