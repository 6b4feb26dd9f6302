/*
 * Lists service items by category. A tree of item categories sits beside a grid of the selected
 * category's items, which are read into the front desk's shared item list. Selecting a grid row
 * sets that list's current index, and the detail editor opens on it. When the modal editor closes,
 * the grid is reloaded from the list the editor may have changed. The save button prints a report;
 * an added button edits and another exports the grid.
 */
#include "frontdesk/ui/UntMz_XiaoFeiItem.h"
#include "core/ui/WindowFrame.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/UntRpt_PubReport.h"
#include "frontdesk/CatalogueBaseData.h"
#include "frontdesk/ui/FrontdeskContext.h"
#include "frontdesk/ui/CatalogueWidgets.h"
#include "frontdesk/ui/UntMz_XiaoFeiItemDetail.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace lumba::frontdesk {

TFrmMz_XiaoFeiItem::TFrmMz_XiaoFeiItem(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_data(frontdeskData(ctx))
{
    setObjectName(QStringLiteral("FrmMz_XiaoFeiItem"));
    setWindowTitle(QStringLiteral("普通项目设置"));
    pgc->setTabText(0, QStringLiteral("消费项目"));
    btnDel->hide();
    // BtnSave is relabelled as print, and its click opens the report instead of saving.
    BtnSave->setText(QStringLiteral("打印"));
    BtnEdit = insertBarButton(Panel1, BtnSave, QStringLiteral("BtnEdit"), QStringLiteral("编辑"));
    SpeedButton6 = insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton6"), QStringLiteral("导出"));
    const TreeAndGrid parts = buildTreeAndGrid(TabSheet1, QStringLiteral("普通项目类别"), QStringLiteral("TV"),
                                               QStringLiteral("项目明细"), QStringLiteral("gridItem"));
    TV = parts.tree;
    gbItems = parts.gridBox;
    gridItem = parts.grid;
    using R = ServiceItemRow;
    // Rows are keyed by DishSN. A stopped item shows a check mark, and an active one shows an
    // empty cell.
    m_model = new RowTableModel<R>(
        {{QStringLiteral("项目编码"), [](const R &r) -> Cell { return r.DishSN; }},
         {QStringLiteral("项目名称"), [](const R &r) -> Cell { return r.DishName; }},
         {QStringLiteral("拼音码"), [](const R &r) -> Cell { return r.pinyinma; }},
         {QStringLiteral("单位"), [](const R &r) -> Cell { return r.UnitID; }},
         {QStringLiteral("单价"), [](const R &r) -> Cell { return r.Price; }},
         {QStringLiteral("折扣率"), [](const R &r) -> Cell { return r.AgioRate; }},
         {QStringLiteral("停用"), [](const R &r) -> Cell { return r.isStop ? QStringLiteral("√") : QString(); }}},
        [](const R &r) { return r.DishSN; }, this);
    gridItem->setModel(m_model);
    fitColumns(gridItem, 1);

    connect(TV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *n) { TVChange(n); });
    connect(gridItem, &QTableView::doubleClicked, this, &TFrmMz_XiaoFeiItem::BtnEditClick);
    // Keeps the shared list's current index on the selected row, so the editor opens on that row.
    connect(gridItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { m_data.qryItem.current = i.row(); });
    connect(btnAdd, &QPushButton::clicked, this, &TFrmMz_XiaoFeiItem::btnAddClick);
    connect(BtnEdit, &QPushButton::clicked, this, &TFrmMz_XiaoFeiItem::BtnEditClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmMz_XiaoFeiItem::BtnSaveClick);
    connect(SpeedButton6, &QPushButton::clicked, this, &TFrmMz_XiaoFeiItem::SpeedButton6Click);
}

TFrmMz_XiaoFeiItem::~TFrmMz_XiaoFeiItem() = default;

void TFrmMz_XiaoFeiItem::FormShow()
{
    ItemTypeTree();
    ShowItemList(CurTypeID);
}

void TFrmMz_XiaoFeiItem::ItemTypeTree()
{
    QList<DishTypeRow> types;
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        types = CatalogueBaseData(db(), context().clock, context().session.hotelId()).dishTypes();
    });
    QList<QPair<QString, QString>> nodes;
    for (const DishTypeRow &t : types)
        nodes.append({t.DishTypeSN, t.DishTypeName});
    // fillCategoryTree returns the first category's ID and name. With no categories the ID is
    // empty, and the group title is left as it was.
    const QPair<QString, QString> first = fillCategoryTree(TV, nodes);
    CurTypeID = first.first;
    if (!CurTypeID.isEmpty())
        gbItems->setTitle(first.second + QStringLiteral("类别下的项目"));
}

void TFrmMz_XiaoFeiItem::TVChange(QTreeWidgetItem *node)
{
    // A null node comes when the tree has no current item; the grid then keeps its rows.
    if (!node)
        return;
    CurTypeID = node->data(0, Qt::UserRole).toString();
    gbItems->setTitle(node->text(0) + QStringLiteral("类别下的项目"));
    ShowItemList(CurTypeID);
}

void TFrmMz_XiaoFeiItem::ShowItemList(const QString &typeId)
{
    QList<ServiceItemRow> rows;
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        rows = ServiceItems(db(), QString(), QString()).itemsOf(typeId);
    });
    // The shared list is reopened on the rows read, and the model shows that list's rows.
    m_data.qryItem.open(rows);
    m_model->setRows(m_data.qryItem.rows);
    showCurrent();
}

void TFrmMz_XiaoFeiItem::showCurrent()
{
    // An empty list, or one with no current row, selects nothing.
    if (m_data.qryItem.hasCurrent())
        gridItem->selectRow(m_data.qryItem.current);
}

void TFrmMz_XiaoFeiItem::btnAddClick()
{
    ShowDetailForm(QStringLiteral("add"));
}

void TFrmMz_XiaoFeiItem::BtnEditClick()
{
    // With no items there is no row to edit, so the editor does not open.
    if (!m_data.qryItem.isEmpty())
        ShowDetailForm(QStringLiteral("mod"));
}

void TFrmMz_XiaoFeiItem::ShowDetailForm(const QString &mode)
{
    auto *editor = new TFrmMz_XiaoFeiItemDetail(context(), this);
    editor->OpenMode = mode;
    // runModal returns once the modal editor is done, and the editor is deleted right after.
    runModal(editor);
    delete editor;
    // The list shows the rows as the editor left them.
    m_model->setRows(m_data.qryItem.rows);
    showCurrent();
}

void TFrmMz_XiaoFeiItem::BtnSaveClick()
{
    auto *report = new TFrmRpt_PubReport(context(), this);
    // The kind "Dish" selects the report printed for this list.
    report->ReportKind = QStringLiteral("Dish");
    runModal(report);
    delete report;
}

void TFrmMz_XiaoFeiItem::SpeedButton6Click()
{
    // Exports what the grid's model holds.
    ExportGridToFile(m_model);
}

void TFrmMz_XiaoFeiItem::closeEvent(QCloseEvent *e)
{
    TFrmPub_UntRightMain::closeEvent(e);
    // The shared item list is closed after the base has handled the close event.
    m_data.qryItem.close();
}

} // namespace lumba::frontdesk

#include "moc_UntMz_XiaoFeiItem.cpp"
