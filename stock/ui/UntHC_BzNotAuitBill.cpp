/*
 * Lists the documents waiting for review, grouped by business kind, and opens a chosen one in its
 * kind's editor. hubGrids describes one grid per group of kinds. The constructor builds each grid
 * with its own RowTableModel and hides it. LoadDocuments shows only the grid of CurrentKind and
 * fills its model. The tree drives CurrentKind through TVChange, while firstShow fills the tree
 * with signals blocked and loads the first kind itself. btnEditClick checks the kind's right,
 * picks an opener among the context's services, then reloads and keeps the selection near where it
 * was.
 */
#include "stock/ui/UntHC_BzNotAuitBill.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/BillWindows.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "stock/ui/StockTrees.h"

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

using Doc = PendingDocument;
using DocColumn = RowColumn<Doc>;

// Reads a QString member through a pointer-to-member, so one helper builds a text column for any
// field; docMoney does the same for Money fields.
DocColumn docText(const QString &caption, QString Doc::*member)
{
    return {caption, [member](const Doc &d) -> Cell { return d.*member; }};
}
DocColumn docMoney(const QString &caption, Money Doc::*member)
{
    return {caption, [member](const Doc &d) -> Cell { return d.*member; }};
}

// The grids: their names, the kinds each shows, and the columns. The open
// purchase orders, which the stock statement reads, have a grid of their
// own so that their page is not empty; loans and records, listed drafts and
// audited alike for the month, show which they are.
struct HubGrid
{
    QString name;
    QStringList kinds;
    QList<DocColumn> columns;
};

QList<HubGrid> hubGrids()
{
    const DocColumn bill = docText(QStringLiteral("流水单号"), &Doc::BillID);
    const DocColumn original = docText(QStringLiteral("原始单号"), &Doc::YsBillID);
    const DocColumn date = docText(QStringLiteral("日期"), &Doc::CreateDate);
    const DocColumn maker = docText(QStringLiteral("制单人"), &Doc::Operator);
    const DocColumn memo = docText(QStringLiteral("备注"), &Doc::Memo);
    const DocColumn total = docMoney(QStringLiteral("总金额"), &Doc::SumMoney);
    // A Status that trims to "y" in either case shows 审核, and anything else, blank included, shows
    // 草稿. For example, " Y " gives 审核 and "n" gives 草稿.
    const DocColumn state = {QStringLiteral("状态"), [](const Doc &d) -> Cell {
                                 return d.Status.trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0
                                            ? QStringLiteral("审核")
                                            : QStringLiteral("草稿");
                             }};
    // Requisitions and losses share these columns, so the list is built once and used by both
    // entries.
    const QList<DocColumn> drawing{bill,
                                   original,
                                   date,
                                   total,
                                   docText(QStringLiteral("领料仓"), &Doc::WarehouseName),
                                   docText(QStringLiteral("领料部门"), &Doc::DepartmentName),
                                   docText(QStringLiteral("领料人"), &Doc::LinkOperator),
                                   maker,
                                   memo};
    // The order of this list is the order in which the grids are added to the layout. gridOfKind
    // takes the first entry naming a kind, so a kind listed in two entries would only ever reach
    // the earlier grid.
    return {
        {QStringLiteral("purchases"),
         {"CG", "ZBD"},
         {bill, original, date, docText(QStringLiteral("供应商"), &Doc::ProviderName),
          docMoney(QStringLiteral("应付金额"), &Doc::SumMoney), docText(QStringLiteral("进货仓"), &Doc::WarehouseName),
          docText(QStringLiteral("业务员"), &Doc::LinkOperator), maker, memo}},
        {QStringLiteral("orders"),
         {"CGDD"},
         {bill, original, date, docText(QStringLiteral("供应商"), &Doc::ProviderName), total,
          docText(QStringLiteral("业务员"), &Doc::BzOperator), maker, memo}},
        {QStringLiteral("returns"),
         {"CT"},
         {bill, original, date, docText(QStringLiteral("供应商"), &Doc::ProviderName),
          docMoney(QStringLiteral("应收金额"), &Doc::SumMoney), docText(QStringLiteral("退货仓"), &Doc::WarehouseName),
          docText(QStringLiteral("退款方式"), &Doc::CwTuiKuanMode), docText(QStringLiteral("业务员"), &Doc::BzOperator), maker,
          memo}},
        {QStringLiteral("transfers"),
         {"DB"},
         {bill, original, date, total, docText(QStringLiteral("调出仓"), &Doc::WarehouseName),
          docText(QStringLiteral("调入仓"), &Doc::InWarehouseName), maker, memo}},
        {QStringLiteral("requisitions"), {"NL"}, drawing},
        {QStringLiteral("losses"), {"BS", "XH"}, drawing},
        {QStringLiteral("stocktakings"),
         {"PD"},
         {bill, original, date, total, docText(QStringLiteral("盘点仓"), &Doc::WarehouseName), maker, memo}},
        {QStringLiteral("adjustments"),
         {"TJ"},
         {bill, original, date, docMoney(QStringLiteral("调价金额"), &Doc::SumMoney), maker, memo}},
        {QStringLiteral("materialReturns"),
         {"TL"},
         {bill, original, date, total, docText(QStringLiteral("退料仓"), &Doc::WarehouseName),
          docText(QStringLiteral("退料 部门"), &Doc::DepartmentName), docText(QStringLiteral("退料人"), &Doc::LinkOperator),
          maker, docText(QStringLiteral("公司"), &Doc::HotelName), memo}},
        {QStringLiteral("replenishments"),
         {"BHSQ"},
         {bill, original, docText(QStringLiteral("申请日期"), &Doc::CreateDate), docText(QStringLiteral("申请人"), &Doc::BzOperator),
          docText(QStringLiteral("申请调入仓"), &Doc::InWarehouseName), memo}},
        {QStringLiteral("loans"),
         {"EmpInOut"},
         {state, docText(QStringLiteral("工号"), &Doc::ClientID), docText(QStringLiteral("姓名"), &Doc::ClientName),
          docText(QStringLiteral("出纳帐户"), &Doc::AccountName), docMoney(QStringLiteral("借款金额"), &Doc::SumMoney),
          docText(QStringLiteral("科目"), &Doc::KeMuName), docText(QStringLiteral("申请日期"), &Doc::CreateDate),
          docText(QStringLiteral("审核员"), &Doc::Assessor), docText(QStringLiteral("审核日期"), &Doc::AuditDate)}},
        {QStringLiteral("records"),
         {"CwInOut"},
         {state, docText(QStringLiteral("出纳帐户"), &Doc::AccountName), docText(QStringLiteral("单据类型"), &Doc::InOutTypeName),
          docMoney(QStringLiteral("金额"), &Doc::SumMoney), docText(QStringLiteral("科目"), &Doc::KeMuName),
          docText(QStringLiteral("结算方式"), &Doc::CheckTypeName), docText(QStringLiteral("往来单位"), &Doc::ClientName),
          docText(QStringLiteral("审核员"), &Doc::Assessor), docText(QStringLiteral("审核日期"), &Doc::AuditDate),
          docText(QStringLiteral("备注(客户编号)"), &Doc::ClientID)}},
        {QStringLiteral("leave"),
         {"EmpBreak"},
         {docText(QStringLiteral("工号"), &Doc::EmployeSN), docText(QStringLiteral("姓名"), &Doc::EmployeName),
          docText(QStringLiteral("申请日期"), &Doc::CreateDate), docText(QStringLiteral("批准日期"), &Doc::AuditDate),
          docText(QStringLiteral("开始日期"), &Doc::StartDate), docText(QStringLiteral("开始时间"), &Doc::StartTime),
          docText(QStringLiteral("结束日期"), &Doc::EndDate), docText(QStringLiteral("结束时间"), &Doc::EndTime),
          docText(QStringLiteral("请假原因"), &Doc::Reason)}},
        {QStringLiteral("awards"),
         {"EmpJC"},
         {docText(QStringLiteral("工号"), &Doc::EmployeSN), docText(QStringLiteral("姓名 "), &Doc::EmployeName),
          docText(QStringLiteral("类型"), &Doc::jcType), docMoney(QStringLiteral("奖惩金额"), &Doc::JcMoney),
          docText(QStringLiteral("奖惩原因"), &Doc::jcTitle), docText(QStringLiteral("批准人"), &Doc::Assessor),
          docText(QStringLiteral("批准日期 "), &Doc::jcDate)}},
    };
}

// Rebuilds the whole list on each call and scans it. "BS" gives "losses", and a kind in no entry
// gives an empty name, under which m_grids holds no grid.
QString gridOfKind(const QString &kind)
{
    for (const HubGrid &g : hubGrids())
        if (g.kinds.contains(kind))
            return g.name;
    return {};
}

// The right each kind's editor needs; 0 for a kind whose list is only read.
int editorRight(const QString &kind)
{
    static const QHash<QString, int> rights{{"EmpBreak", 707}, {"EmpInOut", 202}, {"EmpJC", 402}, {"CwInOut", 202},
                                            {"CG", 103},       {"CT", 103},       {"PD", 112},    {"NL", 105},
                                            {"TL", 105},       {"DB", 111},       {"BS", 105}};
    // Kinds missing from the table, such as "CGDD", "ZBD", "XH" or "BHSQ", get 0. For these
    // btnEditClick opens no editor and only reloads the list.
    return rights.value(kind, 0);
}

} // namespace

TFrmHC_BzNotAuitBill::TFrmHC_BzNotAuitBill(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHC_BzNotAuitBill"));
    setWindowTitle(QStringLiteral("待审核单据"));
    pgc->setTabText(0, QStringLiteral("待审核单据"));
    resize(1000, 620);
    // The base window's save button is reused as the edit button, and the add and delete buttons
    // are hidden.
    btnAdd->hide();
    btnDel->hide();
    btnEdit = BtnSave;
    btnEdit->setText(QStringLiteral("编辑"));

    auto *layout = new QHBoxLayout(TabSheet1);
    const TreeSplit parts = splitWithTree(TabSheet1, QStringLiteral("业务类型"), 200);
    TV = parts.tree;
    QWidget *right = parts.right;
    QVBoxLayout *r = parts.rightLayout;
    r->addWidget(new QLabel(QStringLiteral("单据明细"), right));
    // hubGrids() returns a fresh list, so each entry's columns can be moved into its model. Every
    // grid starts hidden and is stored under its entry name in both hashes.
    for (HubGrid &g : hubGrids()) {
        QTableView *grid = makeRowGrid(right, QStringLiteral("grid_") + g.name);
        // Rows are keyed by PendingDocument::key, the same key btnEditClick hands to the editor.
        auto *model = new RowTableModel<Doc>(std::move(g.columns), [](const Doc &d) { return d.key; }, this);
        grid->setModel(model);
        grid->hide();
        r->addWidget(grid, 1);
        m_grids.insert(g.name, grid);
        m_models.insert(g.name, model);
        // A double click goes to btnEditClick, which acts on the grid's current row rather than
        // the clicked index.
        connect(grid, &QTableView::doubleClicked, this, &TFrmHC_BzNotAuitBill::btnEditClick);
    }
    r->addStretch(0);
    layout->addWidget(parts.split);
    // The lambda drops currentItemChanged's previous-item argument.
    connect(TV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TVChange(item); });
    connect(btnEdit, &QPushButton::clicked, this, &TFrmHC_BzNotAuitBill::btnEditClick);
}

QTableView *TFrmHC_BzNotAuitBill::currentGrid() const
{
    // For a kind with no grid the name is empty, and value() then returns null.
    return m_grids.value(gridOfKind(CurrentKind));
}

void TFrmHC_BzNotAuitBill::firstShow()
{
    QList<TreeNode> nodes;
    // Each node is built as (BusinessType, BuziTypeName), key first and caption second, for
    // fillStockTree.
    runQuietly(QStringLiteral("hub kinds"), [&] {
        for (const BusinessKind &k : PendingDocuments(db(), context().session, context().clock).kinds())
            nodes << TreeNode{k.BusinessType, k.BuziTypeName};
    });
    {
        // Signals are blocked while the tree is filled and its first item is selected, so TVChange
        // does not fire. CurrentKind is then taken from the first node read and loaded once by
        // hand.
        const QSignalBlocker block(TV);
        fillStockTree(TV, nodes);
        if (TV->topLevelItemCount() > 0)
            TV->setCurrentItem(TV->topLevelItem(0));
    }
    // With no kinds, CurrentKind is empty, every grid stays hidden and nothing is shown.
    CurrentKind = nodes.isEmpty() ? QString() : nodes.first().key;
    LoadDocuments();
}

void TFrmHC_BzNotAuitBill::TVChange(QTreeWidgetItem *item)
{
    // Ignores a null item, for example when the tree loses its current item.
    if (!item)
        return;
    CurrentKind = stockNodeKey(item);
    LoadDocuments();
}

void TFrmHC_BzNotAuitBill::LoadDocuments()
{
    const QString shown = gridOfKind(CurrentKind);
    // Hides every grid except the kind's own, so at most one grid is visible; a kind without a
    // grid hides them all.
    for (auto it = m_grids.cbegin(); it != m_grids.cend(); ++it)
        it.value()->setVisible(it.key() == shown);
    // Cleared before the read, so the previous kind's documents do not linger in m_documents,
    // which btnEditClick checks.
    m_documents.clear();
    runQuietly(QStringLiteral("hub documents"), [&] {
        m_documents = PendingDocuments(db(), context().session, context().clock).documents(CurrentKind);
    });
    // Documents are still read for a kind with no grid, but there is no model to show them in.
    if (shown.isEmpty())
        return;
    m_models.value(shown)->setRows(m_documents);
    QTableView *grid = m_grids.value(shown);
    // Widths are first set from the new rows, and the interactive mode lets the operator drag them
    // afterwards.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->resizeColumnsToContents();
    // -1 selects no row when the list is empty.
    selectGridRow(grid, m_documents.isEmpty() ? -1 : 0);
}

void TFrmHC_BzNotAuitBill::btnEditClick()
{
    QTableView *grid = currentGrid();
    const int r = grid ? gridRow(grid) : -1;
    // Does nothing without a visible grid, a current row or documents.
    if (r < 0 || m_documents.isEmpty())
        return;
    const QString kind = CurrentKind;
    // Row r of the visible model; its key names the document to open in the editor.
    const QString key = m_models.value(gridOfKind(kind))->row(r).key;
    const int right = editorRight(kind);
    if (right != 0) {
        // An empty result means the right check itself failed; the handler then returns without
        // reloading.
        const auto held = screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return HasRight(right); });
        if (!held)
            return;
        // When the right is missing, the operator is told so and the list is not reloaded.
        if (!*held) {
            prompter().information(QStringLiteral("没有权限,请与系统管理员联系!"));
            return;
        }
        AuditEditorOpener *opener = nullptr;
        // The staff opener is asked first, so it wins for a kind that both openers claim; the area
        // opener is the fallback.
        if (auto *staff = context().services().find<StaffBillAuditOpener>(); staff && staff->opens(kind))
            opener = staff;
        else if (auto *area = context().services().find<AuditEditorOpener>(); area && area->opens(kind))
            opener = area;
        if (opener)
            opener->openForAudit(context(), this, kind, key);
        else
            tellNotYetAvailable(prompter(), TV->currentItem() ? TV->currentItem()->text(0) : kind);
    }
    // Reloads after the editor returns, or straight away for a kind that needs no right, so the
    // grid reflects any change made meanwhile.
    LoadDocuments();
    // Selects row r again, clamped to the new last row. With 5 rows and r = 4, if one document
    // leaves, qMin(4, 3) selects row 3.
    if (QTableView *now = currentGrid(); now && !m_documents.isEmpty())
        selectGridRow(now, qMin(r, int(m_documents.size()) - 1));
}

} // namespace lumba::stock

#include "moc_UntHC_BzNotAuitBill.cpp"
