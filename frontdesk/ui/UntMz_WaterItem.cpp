/*
 * A right-side window for stock goods. A tree of goods types is read from the catalogue base data,
 * and a grid lists the goods of the selected type, loaded through BarGoods::goodsOf into
 * m_data.qryWater, a list shared with the detail editor. The grid's current row is written back
 * into that list, so "mod" opens the editor on the selected row. After the modal editor closes,
 * the model is refilled from the list and the current row reselected. Two extra bar buttons print
 * a "Water" report and export the grid. Closing the window closes the list.
 */
#include "frontdesk/ui/UntMz_WaterItem.h"
#include "core/ui/WindowFrame.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/UntRpt_PubReport.h"
#include "frontdesk/CatalogueBaseData.h"
#include "frontdesk/ui/FrontdeskContext.h"
#include "frontdesk/ui/CatalogueWidgets.h"
#include "frontdesk/ui/UntMz_WaterItemDetail.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace lumba::frontdesk {

TFrmMz_WaterItem::TFrmMz_WaterItem(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_data(frontdeskData(ctx))
{
    setObjectName(QStringLiteral("FrmMz_WaterItem"));
    setWindowTitle(QStringLiteral("库存项目设置"));
    pgc->setTabText(0, QStringLiteral("库存类食品类别"));
    btnDel->hide();
    BtnSave->setText(QStringLiteral("编辑"));
    // Both buttons are inserted into Panel1 ahead of BtnExit.
    SpeedButton1 = insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton1"), QStringLiteral("打印"));
    SpeedButton6 = insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton6"), QStringLiteral("导出"));
    const TreeAndGrid parts = buildTreeAndGrid(TabSheet1, QStringLiteral("库存类商品类别"), QStringLiteral("tv"),
                                               QStringLiteral("项目明细"), QStringLiteral("gridGoods"));
    tv = parts.tree;
    gbGoods = parts.gridBox;
    gridGoods = parts.grid;
    using R = BarGoodRow;
    // Rows are keyed by GoodsID; each column lambda returns one field of the row.
    m_model = new RowTableModel<R>(
                                  {{QStringLiteral("编码"), [](const R &r) -> Cell { return r.GoodsID; }},
                                   {QStringLiteral("名称"), [](const R &r) -> Cell { return r.GoodsName; }},
                                   {QStringLiteral("单位"), [](const R &r) -> Cell { return r.UnitID; }},
                                   {QStringLiteral("单价"), [](const R &r) -> Cell { return r.Price; }},
                                   {QStringLiteral("成本"), [](const R &r) -> Cell { return r.ChengBen; }},
                                   {QStringLiteral("拼音码"), [](const R &r) -> Cell { return r.Pinyinma; }}},
                                  [](const R &r) { return r.GoodsID; }, this);
    gridGoods->setModel(m_model);
    fitColumns(gridGoods, 1);

    connect(tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *n) { tvChange(n); });
    connect(gridGoods, &QTableView::doubleClicked, this, &TFrmMz_WaterItem::BtnSaveClick);
    connect(gridGoods->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { m_data.qryWater.current = i.row(); });
    connect(btnAdd, &QPushButton::clicked, this, &TFrmMz_WaterItem::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmMz_WaterItem::BtnSaveClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmMz_WaterItem::SpeedButton1Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &TFrmMz_WaterItem::SpeedButton6Click);
}

TFrmMz_WaterItem::~TFrmMz_WaterItem() = default;

void TFrmMz_WaterItem::FormShow()
{
    // ItemTypeTree must run first: it sets CurTypeID and CurTypeName to the first type, which the
    // load and the title below use.
    ItemTypeTree();
    ShowGoodsList(CurTypeID);
    gbGoods->setTitle(CurTypeName + QStringLiteral("类别下的库存食品"));
}

void TFrmMz_WaterItem::ItemTypeTree()
{
    QList<GoodsTypeRow> types;
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        types = CatalogueBaseData(db(), context().clock, context().session.hotelId()).goodsTypes();
    });
    QList<QPair<QString, QString>> nodes;
    for (const GoodsTypeRow &t : types)
        nodes.append({t.GoodsTypeID, t.GoodsTypeName});
    const QPair<QString, QString> first = fillCategoryTree(tv, nodes);
    CurTypeID = first.first;
    CurTypeName = first.second;
}

void TFrmMz_WaterItem::tvChange(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // The type id is stored on each node in column 0 under Qt::UserRole.
    CurTypeID = node->data(0, Qt::UserRole).toString();
    CurTypeName = node->text(0);
    // With an empty type name the title is just the suffix 类别下的库存食品.
    gbGoods->setTitle(CurTypeName + QStringLiteral("类别下的库存食品"));
    ShowGoodsList(CurTypeID);
}

void TFrmMz_WaterItem::ShowGoodsList(const QString &typeId)
{
    QList<BarGoodRow> rows;
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
             [&] { rows = BarGoods(db(), QString(), QString()).goodsOf(typeId); });
    // open replaces the shared list's rows, and the model is then filled from the list.
    m_data.qryWater.open(rows);
    m_model->setRows(m_data.qryWater.rows);
    showCurrent();
}

void TFrmMz_WaterItem::showCurrent()
{
    if (m_data.qryWater.hasCurrent())
        gridGoods->selectRow(m_data.qryWater.current);
}

void TFrmMz_WaterItem::btnAddClick()
{
    ShowDetailForm(QStringLiteral("add"));
}

void TFrmMz_WaterItem::BtnSaveClick()
{
    // The editor is opened in "mod" only when the list has rows.
    if (!m_data.qryWater.isEmpty())
        ShowDetailForm(QStringLiteral("mod"));
}

void TFrmMz_WaterItem::ShowDetailForm(const QString &mode)
{
    // The editor is built per call and deleted after runModal returns.
    auto *editor = new TFrmMz_WaterItemDetail(context(), this);
    editor->OpenMode = mode;
    runModal(editor);
    delete editor;
    // The editor may have changed qryWater, so the model is refilled from it before the row is
    // reselected.
    m_model->setRows(m_data.qryWater.rows);
    showCurrent();
}

void TFrmMz_WaterItem::SpeedButton1Click()
{
    // The report window is run through runModal as well, and deleted when it returns.
    auto *report = new TFrmRpt_PubReport(context(), this);
    report->ReportKind = QStringLiteral("Water");
    runModal(report);
    delete report;
}

void TFrmMz_WaterItem::SpeedButton6Click()
{
    // Exports from the model, so only the goods of the current type that the grid shows are
    // written.
    ExportGridToFile(m_model);
}

void TFrmMz_WaterItem::closeEvent(QCloseEvent *e)
{
    TFrmPub_UntRightMain::closeEvent(e);
    // The base handler runs first, then the shared list is closed.
    m_data.qryWater.close();
}

} // namespace lumba::frontdesk

#include "moc_UntMz_WaterItem.cpp"
