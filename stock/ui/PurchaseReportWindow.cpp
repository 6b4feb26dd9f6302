/*
 * Builds one report window from a Setup that picks its role (summary, line list or drill-down),
 * captions, columns and query kind, and the reportcol helpers make the column lists those Setups
 * carry. The constructor turns the base window's bar buttons into 查询, detail and print, adds the
 * search boxes outside a drill-down, and creates a summary model and a line model, of which
 * shownModel picks one by role. Rows flow from runQuery into the loaded lists, and showFiltered
 * copies the rows that pass the boxes into the shown model, so typing in a box does not re-read
 * the database. A drill-down is handed its period and keys by a summary window before it is shown,
 * and its firstShow runs the query those keys fix.
 */
#include "stock/ui/PurchaseReportWindow.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "core/ui/reports/UntRpt_PubReport.h"
#include "stock/ReportRows.h"
#include "stock/ui/StockReportWidgets.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCK_QryFrm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

namespace reportcol {

// Pins textOf to StockSummaryRow, so a Setup names only the caption and the member.
RowColumn<StockSummaryRow> summaryText(const QString &caption, QString StockSummaryRow::*member)
{
    return textOf(caption, member);
}

// Money members of a summary row show with two decimals.
RowColumn<StockSummaryRow> summaryFigure(const QString &caption, Money StockSummaryRow::*member)
{
    return figureOf(caption, member, 2);
}

// The average price is not a stored field: each cell calls AvgPrice() on its row and shows the
// result with two decimals.
RowColumn<StockSummaryRow> avgPrice(const QString &caption)
{
    return figureOf<StockSummaryRow>(caption, [](const StockSummaryRow &r) { return r.AvgPrice(); }, 2);
}

RowColumn<StockLineRow> lineText(const QString &caption, QString StockLineRow::*member)
{
    return textOf(caption, member);
}

RowColumn<StockLineRow> lineFigure(const QString &caption, Money StockLineRow::*member)
{
    return figureOf(caption, member, 2);
}

// The cell text comes from drawKindText applied to the line's BillType, not from a stored caption.
RowColumn<StockLineRow> drawKind(const QString &caption)
{
    return {caption, [](const StockLineRow &r) -> Cell { return drawKindText(r.BillType); }};
}

// Only the average price column's caption varies between reports; the other four captions are
// fixed here.
QList<RowColumn<StockSummaryRow>> purchaseFigures(const QString &avgCaption)
{
    return {summaryFigure(QStringLiteral("数量"), &StockSummaryRow::SumRealNumber), avgPrice(avgCaption),
            summaryFigure(QStringLiteral("进货货款"), &StockSummaryRow::SumGoodsMoney),
            summaryFigure(QStringLiteral("折扣金额"), &StockSummaryRow::SumAgioMoney),
            summaryFigure(QStringLiteral("实际金额"), &StockSummaryRow::BillSumMoney)};
}

// The caller chooses the grouping column through a member pointer and its caption, so one builder
// serves each grouping of a requisition summary; nameCaption retitles the goods name column.
QList<RowColumn<StockSummaryRow>> drawSummary(const QString &groupCaption, QString StockSummaryRow::*group,
                                              const QString &nameCaption)
{
    return {summaryText(groupCaption, group),
            summaryText(QStringLiteral("货品编码"), &StockSummaryRow::GoodsID),
            summaryText(nameCaption, &StockSummaryRow::GoodsName),
            summaryText(QStringLiteral("单位"), &StockSummaryRow::UnitID),
            summaryFigure(QStringLiteral("数量"), &StockSummaryRow::SumRealNumber),
            summaryFigure(QStringLiteral("折算金额"), &StockSummaryRow::BillSumMoney)};
}

namespace {

// 单位, 单价, 数量, 折扣率, 进货货款, 实际金额.
QList<RowColumn<StockLineRow>> purchaseLineFigures()
{
    // The six figure columns that both line lists end with, appended after their own leading
    // columns.
    return {lineText(QStringLiteral("单位"), &StockLineRow::UnitID), lineFigure(QStringLiteral("单价"), &StockLineRow::Price),
            lineFigure(QStringLiteral("数量"), &StockLineRow::RealNumber),
            lineFigure(QStringLiteral("折扣率"), &StockLineRow::AgioRate),
            lineFigure(QStringLiteral("进货货款"), &StockLineRow::GoodsMoney),
            lineFigure(QStringLiteral("实际金额"), &StockLineRow::SumMoney)};
}

} // namespace

QList<RowColumn<StockLineRow>> supplierLines()
{
    // Twelve columns in all: six leading text columns, then purchaseLineFigures.
    return QList<RowColumn<StockLineRow>>{lineText(QStringLiteral("供应商"), &StockLineRow::ProviderName),
                                          lineText(QStringLiteral("单据类型"), &StockLineRow::BillMemo),
                                          lineText(QStringLiteral("开单日期"), &StockLineRow::CreateDate),
                                          lineText(QStringLiteral("开单单号"), &StockLineRow::BillID),
                                          lineText(QStringLiteral("货品编码"), &StockLineRow::GoodsID),
                                          lineText(QStringLiteral("品名规格"), &StockLineRow::GoodsName)}
           + purchaseLineFigures();
}

QList<RowColumn<StockLineRow>> goodsLines(bool kindBeforeBill)
{
    // Both columns are built once so the two conditionals below can swap them: with kindBeforeBill
    // true the order is 单据类型 then 开单单号, with false the reverse.
    const RowColumn<StockLineRow> bill = lineText(QStringLiteral("开单单号"), &StockLineRow::BillID);
    const RowColumn<StockLineRow> kind = lineText(QStringLiteral("单据类型"), &StockLineRow::BillMemo);
    return QList<RowColumn<StockLineRow>>{lineText(QStringLiteral("货品编码"), &StockLineRow::GoodsID),
                                          lineText(QStringLiteral("品名规格"), &StockLineRow::GoodsName),
                                          lineText(QStringLiteral("开单日期"), &StockLineRow::CreateDate),
                                          kindBeforeBill ? kind : bill, kindBeforeBill ? bill : kind,
                                          lineText(QStringLiteral("供应商"), &StockLineRow::ProviderName)}
           + purchaseLineFigures();
}

} // namespace reportcol

// The Setup is moved into m_setup first, because every later step reads the role, captions and
// columns from it.
PurchaseReportWindow::PurchaseReportWindow(AppContext &ctx, QWidget *parent, Setup setup)
    : TFrmPub_UntRightMain(ctx, parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.page);
    resize(1000, 640);
    pgc->setTabText(0, m_setup.page);
    // The bar: 查询 (not in a drill-down), the drill-down or bill button,
    // 打印, 数据导出, then 退出.
    btnFind = btnAdd;
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFind->setText(QStringLiteral("查询"));
    // The base window's delete button becomes the detail button, captioned by role: a summary
    // takes detailCaption, a line list 单据, a drill-down 单据明细.
    btnDetail = btnDel;
    btnDetail->setObjectName(QStringLiteral("btnDetail"));
    btnDetail->setText(m_setup.role == Role::Summary ? m_setup.detailCaption
                       : m_setup.role == Role::Lines ? QStringLiteral("单据")
                                                     : QStringLiteral("单据明细"));
    // The base window's save button becomes 打印.
    btnPrint = BtnSave;
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setText(QStringLiteral("打印"));
    btnExport = insertBarButton(Panel1, BtnExit, "btnExport", QStringLiteral("数据导出"));
    // A drill-down's query is fixed by the keys it was handed, so it offers no 查询.
    if (m_setup.role == Role::DrillDown)
        btnFind->hide();
    lblCaption = new QLabel(m_setup.caption, Panel1);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Panel1->layout()->addWidget(lblCaption);

    auto *layout = new QVBoxLayout(TabSheet1);
    // A drill-down builds no boxes, so EdtGoodsID and EdtGoodsName stay null; showFiltered turns
    // that into empty filter texts.
    if (m_setup.role != Role::DrillDown) {
        const GoodsSearchBoxes boxes =
            goodsSearchBoxes(TabSheet1, QStringLiteral("物品查找>>"), QStringLiteral("编码"), QStringLiteral("名称"));
        EdtGoodsID = boxes.EdtGoodsID;
        EdtGoodsName = boxes.EdtGoodsName;
        layout->addWidget(boxes.row);
        connect(EdtGoodsID, &QLineEdit::textChanged, this, &PurchaseReportWindow::EdtGoodsIDChange);
        connect(EdtGoodsName, &QLineEdit::textChanged, this, &PurchaseReportWindow::EdtGoodsNameChange);
    }
    DataGrid = stockReportGrid(TabSheet1, QStringLiteral("DataGrid"));
    DataGrid->setToolTip(m_setup.gridHint);
    // Both models exist in every role, but only the one shownModel returns is set on the grid and
    // filled.
    m_summary = new RowTableModel<StockSummaryRow>(m_setup.summaryColumns,
                                                   [](const StockSummaryRow &r) { return r.GoodsID; }, this);
    m_lines = new RowTableModel<StockLineRow>(m_setup.lineColumns, [](const StockLineRow &r) { return r.BillID; }, this);
    DataGrid->setModel(shownModel());
    layout->addWidget(DataGrid, 1);

    connect(btnFind, &QPushButton::clicked, this, &PurchaseReportWindow::btnFindClick);
    connect(btnDetail, &QPushButton::clicked, this, &PurchaseReportWindow::btnDetailClick);
    connect(DataGrid, &QTableView::doubleClicked, this, &PurchaseReportWindow::DataGridDblClick);
    // The lambda discards the path that btnPrintClick returns.
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExport, &QPushButton::clicked, this, &PurchaseReportWindow::btnExportClick);
}

// A line list and a drill-down both show m_lines.
QAbstractItemModel *PurchaseReportWindow::shownModel() const
{
    if (m_setup.role == Role::Summary)
        return m_summary;
    return m_lines;
}

// A drill-down ignores today's date and runs drillDownQuery over the period and keys it was given.
// The second key depends on drill: ProviderGoods takes ProviderID, DepartmentGoods takes
// DepartmentSN, and any other drill takes LinkOperator.
void PurchaseReportWindow::firstShow()
{
    if (m_setup.role == Role::DrillDown) {
        const QString key = m_setup.drill == StockDrillDown::ProviderGoods     ? ProviderID
                            : m_setup.drill == StockDrillDown::DepartmentGoods ? DepartmentSN
                                                                               : LinkOperator;
        runQuery(drillDownQuery(m_setup.drill, PeriodStart, PeriodEnd, key, GoodsID));
        return;
    }
    // The other roles open on today alone. Keeping today in PeriodStart and PeriodEnd means a
    // drill-down opened before any 查询 covers the same day.
    const QString today = context().clock.today().toString(QStringLiteral("yyyy-MM-dd"));
    PeriodStart = today;
    PeriodEnd = today;
    StockQueryFilters f;
    f.startDate = today;
    f.endDate = today;
    runQuery(buildStockQuery(*m_setup.kind, f));
}

void PurchaseReportWindow::runQuery(const StockQuery &query)
{
    // Both lists are cleared whatever the role, so a failed statement shows an empty grid rather
    // than the previous rows.
    m_loadedSummary.clear();
    m_loadedLines.clear();
    // A refused statement leaves the list empty; the log says why.
    runScreenAction(prompter(), QStringLiteral("查询失败!"), [&] {
        if (m_setup.role == Role::Summary)
            m_loadedSummary = runStockSummary(db(), query);
        else
            m_loadedLines = runStockLines(db(), query);
    });
    // The boxes' current texts are applied to the new rows as well.
    showFiltered();
}

// Rebuilds the shown rows from the loaded list on each call, passing filteredByBox both box texts
// and the box typed in last. It then sizes the columns and selects the first row when there is
// one.
void PurchaseReportWindow::showFiltered()
{
    const QString code = EdtGoodsID ? EdtGoodsID->text() : QString();
    const QString name = EdtGoodsName ? EdtGoodsName->text() : QString();
    if (m_setup.role == Role::Summary)
        m_summary->setRows(filteredByBox(m_loadedSummary, m_filterBox, code, name));
    else
        m_lines->setRows(filteredByBox(m_loadedLines, m_filterBox, code, name));
    DataGrid->resizeColumnsToContents();
    if (shownModel()->rowCount() > 0)
        selectGridRow(DataGrid, 0);
}

// Typing in the code box makes it the box the filter follows, until the name box is typed in.
void PurchaseReportWindow::EdtGoodsIDChange()
{
    m_filterBox = FilterBox::Code;
    showFiltered();
}

void PurchaseReportWindow::EdtGoodsNameChange()
{
    m_filterBox = FilterBox::Name;
    showFiltered();
}

// When the Setup has no query kind, the button does nothing.
void PurchaseReportWindow::btnFindClick()
{
    if (!m_setup.kind)
        return;
    TFrmCK_QryFrm query(context(), this);
    query.QueryKind = *m_setup.kind;
    query.ShowModal();
    if (query.QuerySql.isEmpty())
        return;
    // The period is taken from the query window before the statement runs, so a drill-down opened
    // afterwards uses the dates this list was read for.
    PeriodStart = query.QueryStartDate;
    PeriodEnd = query.QueryEndDate;
    runQuery(query.QuerySql);
}

// Falls back to the first row when nothing is selected: with 3 rows and no selection it answers 0,
// and with no rows it answers -1. The index counts the shown, filtered rows, which is what
// m_summary->row and m_lines->row expect.
int PurchaseReportWindow::currentSourceRow() const
{
    const int r = gridRow(DataGrid);
    if (r >= 0)
        return r;
    return shownModel()->rowCount() > 0 ? 0 : -1;
}

void PurchaseReportWindow::btnDetailClick()
{
    const int r = currentSourceRow();
    if (r < 0)
        return;
    // A summary row opens the window registered under drillWindow. A missing factory, or a window
    // that is not a PurchaseReportWindow, ends the click silently.
    if (m_setup.role == Role::Summary) {
        const WindowRegistry::Factory factory = context().windows().find(m_setup.drillWindow);
        if (!factory)
            return;
        // The unique_ptr deletes the drill-down once its modal loop returns.
        std::unique_ptr<QWidget> w(factory(context(), this));
        auto *detail = qobject_cast<PurchaseReportWindow *>(w.get());
        if (!detail)
            return;
        const StockSummaryRow &row = m_summary->row(r);
        // The period and the row's four keys are set before ShowModal, because the drill-down's
        // firstShow reads them.
        detail->PeriodStart = PeriodStart;
        detail->PeriodEnd = PeriodEnd;
        detail->ProviderID = row.ProviderID;
        detail->GoodsID = row.GoodsID;
        detail->DepartmentSN = row.DepartmentSN;
        detail->LinkOperator = row.LinkOperator;
        detail->ShowModal();
        return;
    }
    // A line opens the print preview of its own bill, using the line's BillType as the report
    // kind.
    const StockLineRow &line = m_lines->row(r);
    TFrmRpt_PubReport report(context(), this);
    report.ReportKind = line.BillType;
    report.BillID = line.BillID;
    report.ShowModal();
}

QString PurchaseReportWindow::btnPrintClick()
{
    // Prints the shown model, so only the grid's filtered rows, under the Setup's printTitle.
    return previewGrid(context(), this, *shownModel(), {m_setup.printTitle, QString()});
}

void PurchaseReportWindow::btnExportClick()
{
    // Exports the shown model, so only the rows that pass the boxes.
    ExportGridToFile(shownModel());
}

} // namespace lumba::stock

#include "moc_PurchaseReportWindow.cpp"
