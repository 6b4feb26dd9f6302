/*
 * Builds a dialog that searches purchase price lines by date range, goods text, supplier and
 * auditor, and lists them in a sortable grid. firstShow sets both dates to today and fills the
 * supplier list. btnFindClick gathers the filter fields through conditions, runs
 * purchasePriceLines and replaces the model's rows. The grid shows a QSortFilterProxyModel over a
 * RowTableModel, so btnDetailClick maps the selected view row back to its source row before
 * previewing that line's bill by type and ID. Double-clicking a row takes the same path as the
 * detail button.
 */
#include "stock/ui/UntCK_GoodsPriceAnalyse.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/TitleSortCycle.h"
#include "stock/Partners.h"
#include "stock/ui/StockReportWidgets.h"
#include "stock/ui/StockTrees.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// The column order matches the Col enum in the header, from ColBillMemo to ColAuditor. Price and
// quantity are shown with 4 decimals.
QList<RowColumn<PriceLineRow>> priceLineColumns()
{
    return {textOf(QStringLiteral("单据类型"), &PriceLineRow::BillMemo),
            textOf(QStringLiteral("货品编码"), &PriceLineRow::GoodsID),
            textOf(QStringLiteral("货品名称"), &PriceLineRow::GoodsName),
            textOf(QStringLiteral("单位"), &PriceLineRow::UnitID),
            figureOf(QStringLiteral("单价"), &PriceLineRow::price, 4),
            figureOf(QStringLiteral("数量"), &PriceLineRow::RealNumber, 4),
            textOf(QStringLiteral("制单日期"), &PriceLineRow::CreateDate),
            textOf(QStringLiteral("审核人"), &PriceLineRow::Auditor)};
}

} // namespace

TFrmCK_GoodsPriceAnalyse::TFrmCK_GoodsPriceAnalyse(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_GoodsPriceAnalyse"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral(">>货品采购价格查询"));
    resize(960, 600);
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral(">>货品采购价格查询"), this);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    layout->addWidget(title);
    auto *g = new QGridLayout;
    auto label = [&](const QString &text, int row, int col) { g->addWidget(new QLabel(text, this), row, col); };
    EdtStartDate = dateBox(this, QStringLiteral("EdtStartDate"));
    EdtEndDate = dateBox(this, QStringLiteral("EdtEndDate"));
    EdtGoods = new QLineEdit(this);
    EdtGoods->setObjectName(QStringLiteral("EdtGoods"));
    cbProvider = new QComboBox(this);
    cbProvider->setObjectName(QStringLiteral("cbProvider"));
    EdtAuditor = new QLineEdit(this);
    EdtAuditor->setObjectName(QStringLiteral("EdtAuditor"));
    for (QWidget *w : std::initializer_list<QWidget *>{EdtStartDate, EdtEndDate, EdtGoods, cbProvider, EdtAuditor})
        w->setMinimumHeight(32);
    label(QStringLiteral("开始日期"), 0, 0);
    g->addWidget(EdtStartDate, 0, 1);
    label(QStringLiteral("结束日期"), 0, 2);
    g->addWidget(EdtEndDate, 0, 3);
    label(QStringLiteral("货品编码/货品名称"), 0, 4);
    g->addWidget(EdtGoods, 0, 5);
    label(QStringLiteral("供应商"), 1, 0);
    // The supplier box spans columns 1 to 3, so it sits under both date boxes.
    g->addWidget(cbProvider, 1, 1, 1, 3);
    label(QStringLiteral("审核人"), 1, 4);
    g->addWidget(EdtAuditor, 1, 5);
    // Only the editor columns stretch; the caption columns 0, 2 and 4 keep their natural width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    layout->addLayout(g);

    DataGrid = stockReportGrid(this, QStringLiteral("DataGrid"));
    // Each row is keyed by its BillID.
    m_model = new RowTableModel<PriceLineRow>(priceLineColumns(), [](const PriceLineRow &r) { return r.BillID; }, this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    // Sorting reads EditRole rather than the displayed text.
    m_sorted->setSortRole(Qt::EditRole);
    DataGrid->setModel(m_sorted);
    m_sort = new TitleSortCycle(DataGrid, m_sorted);
    layout->addWidget(DataGrid, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(100, 40);
        buttons->addWidget(b);
        return b;
    };
    btnFind = button("btnFind", QStringLiteral("查询"));
    btnDetail = button("btnDetail", QStringLiteral("单据明细"));
    btnExit = button("btnExit", QStringLiteral("退出"));
    layout->addLayout(buttons);

    connect(btnFind, &QPushButton::clicked, this, &TFrmCK_GoodsPriceAnalyse::btnFindClick);
    connect(btnDetail, &QPushButton::clicked, this, &TFrmCK_GoodsPriceAnalyse::btnDetailClick);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // A double-click on a row takes the same path as the 单据明细 button.
    connect(DataGrid, &QTableView::doubleClicked, this, &TFrmCK_GoodsPriceAnalyse::btnDetailClick);
}

void TFrmCK_GoodsPriceAnalyse::firstShow()
{
    // Both dates start at the context clock's today, so a first search covers a single day.
    const QDate today = context().clock.today();
    EdtStartDate->setDate(today);
    EdtEndDate->setDate(today);
    // This blank first entry carries no item data, so while it is selected conditions() yields an
    // empty providerID.
    cbProvider->addItem(QString());
    // Each supplier is added with its name as the text and its ProviderID as the item data, which
    // conditions() reads.
    runQuietly(QStringLiteral("price search suppliers"), [this] {
        for (const SupplierRow &s : Partners(db(), context().session, context().clock).suppliers())
            cbProvider->addItem(s.ProviderName, s.ProviderID);
    });
    EdtGoods->setFocus();
}

PriceSearchInput TFrmCK_GoodsPriceAnalyse::conditions() const
{
    PriceSearchInput in;
    in.from = EdtStartDate->date();
    in.to = EdtEndDate->date();
    in.goods = EdtGoods->text();
    // The filter takes the supplier ID from the item data, not the shown name.
    in.providerID = cbProvider->currentData().toString();
    in.auditor = EdtAuditor->text();
    return in;
}

void TFrmCK_GoodsPriceAnalyse::btnFindClick()
{
    const PriceSearchInput in = conditions();
    QList<PriceLineRow> found;
    // When runScreenAction reports failure under the 查询失败! caption, found is cleared, so setRows
    // empties the grid instead of keeping the previous result.
    if (!runScreenAction(prompter(), QStringLiteral("查询失败!"), [&] { found = purchasePriceLines(db(), in); }))
        found.clear();
    m_model->setRows(found);
    DataGrid->resizeColumnsToContents();
    // rowCount is read on the proxy, so row 0 is the first row in the current sort order.
    if (m_sorted->rowCount() > 0)
        selectGridRow(DataGrid, 0);
}

void TFrmCK_GoodsPriceAnalyse::btnDetailClick()
{
    // This is a model row mapped back through the proxy; a negative value means no current row,
    // and then nothing opens.
    const int r = currentSourceRow(DataGrid, m_sorted);
    if (r < 0)
        return;
    // The row is read from the source model, so the sort order does not change which bill opens.
    const PriceLineRow &row = m_model->row(r);
    previewStockBill(context(), this, row.BillType, row.BillID);
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsPriceAnalyse.cpp"
