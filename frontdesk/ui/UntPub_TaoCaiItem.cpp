/*
 * Lists the stored set items and hands them to the set editor. The first show reads all sets into
 * m_sets, a working list whose rows feed the grid model and whose `current` follows the grid's
 * current row. 新增, 编辑 and a double click open TFrmPub_TaoCaiItemDetail on that same list, so the
 * editor's saves, deletes and moves change m_sets directly. After the editor closes, the grid is
 * refilled from m_sets. 删除 deletes the current set in the database and only then drops it from the
 * list.
 */
#include "frontdesk/ui/UntPub_TaoCaiItem.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/ui/CatalogueWidgets.h"
#include "frontdesk/ui/UntPub_TaoCaiItemDetail.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::frontdesk {

TFrmPub_TaoCaiItem::TFrmPub_TaoCaiItem(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmPub_TaoCaiItem"));
    setWindowTitle(QStringLiteral("套菜设置"));
    pgc->setTabText(0, QStringLiteral("套菜设置"));
    BtnSave->setText(QStringLiteral("编辑"));
    auto *lay = new QVBoxLayout(TabSheet1);
    gbItems = new QGroupBox(QStringLiteral("套餐项目"), TabSheet1);
    gbItems->setObjectName(QStringLiteral("gbItems"));
    auto *inner = new QVBoxLayout(gbItems);
    gridItem = makeListGrid(gbItems, QStringLiteral("gridItem"));
    inner->addWidget(gridItem);
    lay->addWidget(gbItems);
    using R = SetRow;
    // Flag columns show a check mark for true and an empty cell for false; 停用？ and 赠送？ both use
    // it.
    auto yes = [](bool on) -> Cell { return on ? QStringLiteral("√") : QString(); };
    // The lambda after the column list maps each row to its TaoCaiID.
    m_model = new RowTableModel<R>(
        {{QStringLiteral("套餐项目编码"), [](const R &r) -> Cell { return r.TaoCaiID; }},
         {QStringLiteral("套餐项目名称"), [](const R &r) -> Cell { return r.TaoCaiName; }},
         {QStringLiteral("单位"), [](const R &r) -> Cell { return r.UnitID; }},
         {QStringLiteral("缺省折扣率"), [](const R &r) -> Cell { return r.AgioRate; }},
         {QStringLiteral("最低折扣率"), [](const R &r) -> Cell { return r.LowerAgioRate; }},
         {QStringLiteral("单价"), [](const R &r) -> Cell { return r.Price; }},
         {QStringLiteral("拼音码"), [](const R &r) -> Cell { return r.Pinyinma; }},
         {QStringLiteral("停用？"), [yes](const R &r) -> Cell { return yes(r.isStop); }},
         {QStringLiteral("赠送？"), [yes](const R &r) -> Cell { return yes(r.isGive); }}},
        [](const R &r) { return r.TaoCaiID; }, this);
    gridItem->setModel(m_model);
    fitColumns(gridItem, 1);

    // The editor and btnDelClick both act on m_sets.current, so it must track the highlighted grid
    // row.
    connect(gridItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { m_sets.current = i.row(); });
    connect(gridItem, &QTableView::doubleClicked, this, &TFrmPub_TaoCaiItem::BtnSaveClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmPub_TaoCaiItem::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmPub_TaoCaiItem::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmPub_TaoCaiItem::btnDelClick);
}

void TFrmPub_TaoCaiItem::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // The sets are read on the first show only; later re-shows keep the list as it is.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmPub_TaoCaiItem::FormShow()
{
    QList<SetRow> rows;
    // The list screen builds SetItems with an empty second argument, while the editor passes the
    // HotelID setting.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { rows = SetItems(db(), QString()).sets(); });
    m_sets.open(rows);
    showList();
}

void TFrmPub_TaoCaiItem::showList()
{
    m_model->setRows(m_sets.rows);
    // An empty list has no current row, so no row is selected after the refill.
    if (m_sets.hasCurrent())
        gridItem->selectRow(m_sets.current);
}

void TFrmPub_TaoCaiItem::btnAddClick()
{
    ShowSetEditor(QStringLiteral("add"));
}

void TFrmPub_TaoCaiItem::BtnSaveClick()
{
    // With sets present the editor opens on m_sets.current; with none, 编辑 does nothing.
    if (!m_sets.isEmpty())
        ShowSetEditor(QStringLiteral("mod"));
}

void TFrmPub_TaoCaiItem::btnDelClick()
{
    if (!m_sets.hasCurrent())
        return;
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Warning, QStringLiteral("警告")))
        return;
    const QString code = m_sets.rows.at(m_sets.current).TaoCaiID;
    // The list is changed only if the database delete succeeded; runScreenAction returns false
    // otherwise.
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { SetItems(db(), QString()).remove(code); }))
        return;
    m_sets.rows.removeAt(m_sets.current);
    // The current row stays at the same index or moves to the new last row. For example, deleting
    // row 2 of 3 leaves 2 rows and current = min(2, 1) = 1. Deleting the only row leaves current
    // at -1.
    m_sets.current = qMin(m_sets.current, int(m_sets.rows.size()) - 1);
    showList();
}

void TFrmPub_TaoCaiItem::ShowSetEditor(const QString &mode)
{
    // The editor is deleted right after runModal returns, since the default runModal blocks in
    // ShowModal until the editor closes.
    auto *editor = new TFrmPub_TaoCaiItemDetail(context(), this);
    // The editor gets a pointer to m_sets, not a copy, so its changes and its current row land
    // here.
    editor->SetQuery = &m_sets;
    editor->OpenMode = mode;
    runModal(editor);
    delete editor;
    // The list shows the sets as the editor left them.
    showList();
}

} // namespace lumba::frontdesk

#include "moc_UntPub_TaoCaiItem.cpp"
