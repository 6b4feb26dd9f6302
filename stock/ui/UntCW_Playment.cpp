/*
 * Shows suppliers' payable bills in a grid, picked from a tree whose first two nodes are the
 * overdue view and the period view, followed by one node per supplier. firstShow sets the date
 * range, fills the tree and loads the overdue view. TVChange stores the chosen node's key in
 * CurrentView, and LoadView then refills the model and the footer total from SupplierPayables.
 * Paying opens the checkout dialog for the selected bill's supplier and reloads when it reports a
 * payment. Detail, print and export act on the selected row or on the whole model.
 */
#include "stock/ui/UntCW_Playment.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/GridFooter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "stock/Partners.h"
#include "stock/ui/FinanceWindows.h"
#include "stock/ui/StockReportWidgets.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCW_CsCheckout.h"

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

// Keys of the two fixed tree nodes; LoadView takes any other key as a supplier ID.
const QString kOverdueView = QStringLiteral("rpt1");
const QString kPeriodView = QStringLiteral("rpt2");
// Index of the "应付金额" column in payableColumns; LoadView writes the footer label in the column
// before it and the total in it.
constexpr int kPayableAmountColumn = 2;

QList<RowColumn<PayableBill>> payableColumns()
{
    using B = PayableBill;
    // The amount column shows b.open(), the same value LoadView adds up for the footer total.
    return {{QStringLiteral("单号"), [](const B &b) -> Cell { return b.BillID; }},
            {QStringLiteral("供应商"), [](const B &b) -> Cell { return b.ProviderName; }},
            {QStringLiteral("应付金额"), [](const B &b) -> Cell { return b.open(); }},
            {QStringLiteral("付款期限"), [](const B &b) -> Cell { return b.LimitDate; }},
            {QStringLiteral("业务员"), [](const B &b) -> Cell { return b.LinkOperator; }},
            {QStringLiteral("经收人"), [](const B &b) -> Cell { return b.Operator; }},
            {QStringLiteral("采购日期"), [](const B &b) -> Cell { return b.CreateDate; }},
            {QStringLiteral("备注"), [](const B &b) -> Cell { return b.Memo; }}};
}

} // namespace

TFrmCW_Playment::TFrmCW_Playment(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCW_Playment"));
    setWindowTitle(QStringLiteral("应付款"));
    pgc->setTabText(0, QStringLiteral("应付款"));
    resize(1000, 620);
    btnAdd->hide();
    btnDel->hide();
    BtnSave->hide();
    btnPay = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPay"), QStringLiteral("采购付款"));
    btnDetail = insertBarButton(Panel1, BtnExit, QStringLiteral("btnDetail"), QStringLiteral("单据明细"));
    btnPrint = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrint"), QStringLiteral("打印"));
    btnExport = insertBarButton(Panel1, BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));

    auto *layout = new QVBoxLayout(TabSheet1);
    auto *range = new QHBoxLayout;
    dtpStart = financeDate(TabSheet1, "dtpStart");
    dtpEnd = financeDate(TabSheet1, "dtpEnd");
    range->addWidget(new QLabel(QStringLiteral("采购日期"), TabSheet1));
    range->addWidget(dtpStart);
    range->addWidget(new QLabel(QStringLiteral("至"), TabSheet1));
    range->addWidget(dtpEnd);
    range->addStretch(1);
    layout->addLayout(range);

    const TreeSplit parts = splitWithTree(TabSheet1, QStringLiteral("应付款类型"), 220);
    TV = parts.tree;
    grid = makeRowGrid(parts.right, QStringLiteral("grid"));
    // Rows are keyed by BillID.
    m_model = new RowTableModel<PayableBill>(payableColumns(), [](const PayableBill &b) { return b.BillID; }, this);
    grid->setModel(m_model);
    gridFooter = new GridFooter(grid, parts.right, QStringLiteral("gridFooter"));
    parts.rightLayout->addWidget(grid, 1);
    parts.rightLayout->addWidget(gridFooter);
    layout->addWidget(parts.split, 1);

    // Only the new current item is passed on; the previous one is dropped.
    connect(TV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TVChange(item); });
    connect(btnPay, &QPushButton::clicked, this, &TFrmCW_Playment::btnPayClick);
    connect(btnDetail, &QPushButton::clicked, this, &TFrmCW_Playment::btnDetailClick);
    // A double-click on a row opens the bill details, just like the detail button.
    connect(grid, &QTableView::doubleClicked, this, &TFrmCW_Playment::btnDetailClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmCW_Playment::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmCW_Playment::btnExportClick);
}

void TFrmCW_Playment::firstShow()
{
    // The range defaults to the first day of the current month through today.
    const QDate today = context().clock.today();
    dtpStart->setDate(QDate(today.year(), today.month(), 1));
    dtpEnd->setDate(today);
    QList<TreeNode> nodes{{kOverdueView, QStringLiteral("采购逾期应付款")}, {kPeriodView, QStringLiteral("采购应付款明细")}};
    runQuietly(QStringLiteral("payables suppliers"), [&] {
        // Suppliers come after the two fixed nodes and carry 1 as the third field, which the fixed
        // nodes leave at its default.
        for (const SupplierRow &s : Partners(db(), context().session, context().clock).suppliers())
            nodes << TreeNode{s.ProviderID, s.ProviderName, 1};
    });
    {
        // Blocks TV's signals so that setting the current item does not fire TVChange; CurrentView
        // is set and LoadView runs once below instead.
        const QSignalBlocker block(TV);
        fillStockTree(TV, nodes);
        TV->expandAll();
        TV->setCurrentItem(TV->topLevelItem(0));
    }
    CurrentView = kOverdueView;
    LoadView();
}

void TFrmCW_Playment::TVChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    CurrentView = stockNodeKey(item);
    LoadView();
}

void TFrmCW_Playment::LoadView()
{
    QList<PayableBill> bills;
    runQuietly(QStringLiteral("payables"), [&] {
        SupplierPayables payables(db(), context().session, context().clock);
        // The overdue view ignores the dates, the period view covers every supplier in the range,
        // and any other key narrows the range to that supplier.
        if (CurrentView == kOverdueView)
            bills = payables.overdue();
        else if (CurrentView == kPeriodView)
            bills = payables.ofPeriod(dtpStart->date(), dtpEnd->date());
        else
            bills = payables.ofPeriod(dtpStart->date(), dtpEnd->date(), CurrentView);
    });
    m_model->setRows(bills);
    Money total;
    for (const PayableBill &b : bills)
        total += b.open();
    // One empty text per column, so only the label and total cells show.
    QStringList texts(m_model->columnCount());
    texts[kPayableAmountColumn - 1] = QStringLiteral("合计:");
    texts[kPayableAmountColumn] = moneyShown(total);
    gridFooter->setTexts(texts);
    // Columns stay resizable by the user but are first fitted to their contents, and the footer
    // then takes the grid's widths.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->resizeColumnsToContents();
    gridFooter->fitColumns();
    // Selects the first row, or passes -1 when there are no bills.
    selectGridRow(grid, bills.isEmpty() ? -1 : 0);
}

void TFrmCW_Playment::btnPayClick()
{
    // With no selected row there is no bill to pay.
    const int r = gridRow(grid);
    if (r < 0)
        return;
    const PayableBill bill = m_model->row(r);
    TFrmCW_CsCheckout pay(context(), this);
    // The dialog lives on the stack, so delete-on-close is turned off to stop Qt from deleting it
    // when it closes.
    pay.setAttribute(Qt::WA_DeleteOnClose, false);
    pay.ProviderID = bill.ProviderID;
    pay.ProviderName = bill.ProviderName;
    pay.ShowModal();
    // Reloads only when the dialog sets PaidFlag to "y", so a cancelled payment leaves the grid
    // unchanged.
    if (pay.PaidFlag == QLatin1String("y"))
        LoadView();
}

void TFrmCW_Playment::btnDetailClick()
{
    const int r = gridRow(grid);
    if (r < 0)
        return;
    const PayableBill bill = m_model->row(r);
    // The preview needs both the bill type and the ID, because the bills can be of different
    // types.
    previewStockBill(context(), this, bill.BillType, bill.BillID);
}

void TFrmCW_Playment::btnPrintClick()
{
    // Prints the rows currently in the model under the statement title.
    previewGrid(context(), this, *m_model, {QStringLiteral("采购应付款帐单表")});
}

void TFrmCW_Playment::btnExportClick()
{
    ExportGridToFile(m_model);
}

} // namespace lumba::stock

#include "moc_UntCW_Playment.cpp"
