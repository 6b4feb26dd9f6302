/*
 * A right-side window that lists the places of one place type. The tree holds the types read from
 * the catalogue base data; picking a node reloads the grid from RoomSetup::placesOf into
 * m_data.qrySN_Room, a working list shared through FrontdeskData with the detail editor. The grid
 * model only mirrors that list. The grid's current row is written back into the list's current
 * index, so a "mod" editor opens on the selected row. After the modal editor closes, the model is
 * refilled from the list, which the editor may have changed, and the current row is selected
 * again. Closing the window closes the list.
 */
#include "frontdesk/ui/UntMz_RoomSet.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/CatalogueBaseData.h"
#include "frontdesk/ui/FrontdeskContext.h"
#include "frontdesk/ui/CatalogueWidgets.h"
#include "frontdesk/ui/UntMz_RoomSetDetail.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace lumba::frontdesk {

TFrmMz_RoomSet::TFrmMz_RoomSet(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_data(frontdeskData(ctx))
{
    setObjectName(QStringLiteral("FrmMz_RoomSet"));
    setWindowTitle(QStringLiteral("房床卡座手牌"));
    pgc->setTabText(0, QStringLiteral("房床设置"));
    btnDel->hide();
    BtnSave->setText(QStringLiteral("编辑"));
    const TreeAndGrid parts =
        buildTreeAndGrid(TabSheet1, QStringLiteral("房床/卡座/场地/手牌类型"), QStringLiteral("tv"),
                         QStringLiteral("房床/卡座/场地/手牌"), QStringLiteral("gridRoom"));
    tv = parts.tree;
    gbRooms = parts.gridBox;
    gridRoom = parts.grid;
    using R = RoomRow;
    // The second lambda keys each row by RoomDetailSN; the column lambdas only format values, e.g.
    // BedNumber is widened to qint64 and isBindItem is shown as 是/否.
    m_model = new RowTableModel<R>(
        {{QStringLiteral("房床+卡座+场地+手牌号"), [](const R &r) -> Cell { return r.RoomDetailSN; }},
         {QStringLiteral("房床+卡座+场地+手牌名"), [](const R &r) -> Cell { return r.RoomDetailName; }},
         {QStringLiteral("床位卡座数"), [](const R &r) -> Cell { return qint64(r.BedNumber); }},
         {QStringLiteral("绑定下单?"), [](const R &r) -> Cell { return r.isBindItem ? QStringLiteral("是") : QStringLiteral("否"); }},
         {QStringLiteral("绑定项目编码"), [](const R &r) -> Cell { return r.BindItemID; }},
         {QStringLiteral("绑定项目名称"), [](const R &r) -> Cell { return r.BindItemName; }},
         // "n" is the old mark of a place without a card.
         {QStringLiteral("卡芯片号"), [](const R &r) -> Cell { return isNoCard(r.CardSN) ? QString() : r.CardSN; }}},
        [](const R &r) { return r.RoomDetailSN; }, this);
    gridRoom->setModel(m_model);
    fitColumns(gridRoom, 5);

    connect(tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *n) { tvChange(n); });
    connect(gridRoom, &QTableView::doubleClicked, this, &TFrmMz_RoomSet::BtnSaveClick);
    // Keeps the shared list's current index equal to the grid's current row; the editor reads that
    // index when opened with "mod".
    connect(gridRoom->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { m_data.qrySN_Room.current = i.row(); });
    connect(btnAdd, &QPushButton::clicked, this, &TFrmMz_RoomSet::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmMz_RoomSet::BtnSaveClick);
}

TFrmMz_RoomSet::~TFrmMz_RoomSet() = default;

void TFrmMz_RoomSet::FormShow()
{
    // The order matters: RoomTypeTree sets CurTypeID to the first type, and ShowRoomList then
    // loads that type's places.
    RoomTypeTree();
    ShowRoomList();
}

void TFrmMz_RoomSet::RoomTypeTree()
{
    QList<DiningRoomRow> types;
    // A failed read is reported through the prompter with the given message, and the tree is then
    // filled from whatever types holds.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        types = CatalogueBaseData(db(), context().clock, context().session.hotelId()).diningRooms();
    });
    QList<QPair<QString, QString>> nodes;
    for (const DiningRoomRow &t : types)
        nodes.append({t.DiningRoomSN, t.DiningRoomName});
    // fillCategoryTree returns the id and name of the first node, which become the current type so
    // the first list matches the tree.
    const QPair<QString, QString> first = fillCategoryTree(tv, nodes);
    CurTypeID = first.first;
    CurTypeName = first.second;
}

void TFrmMz_RoomSet::tvChange(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Each node carries its type id in column 0 under Qt::UserRole, with its name as the text.
    CurTypeID = node->data(0, Qt::UserRole).toString();
    CurTypeName = node->text(0);
    ShowRoomList();
}

void TFrmMz_RoomSet::ShowRoomList()
{
    QList<RoomRow> rows;
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { rows = RoomSetup(db()).placesOf(CurTypeID); });
    // open replaces the list's rows; the model is then filled from the list, not from rows, so
    // both show the same data.
    m_data.qrySN_Room.open(rows);
    // With no current type name, for example when no types were read, the box keeps the generic
    // title.
    gbRooms->setTitle(CurTypeName.isEmpty() ? QStringLiteral("房床/卡座/场地/手牌") : CurTypeName);
    m_model->setRows(m_data.qrySN_Room.rows);
    showCurrent();
}

void TFrmMz_RoomSet::showCurrent()
{
    // Only selects a row when the list has a current index, so an empty type leaves the grid
    // unselected.
    if (m_data.qrySN_Room.hasCurrent())
        gridRoom->selectRow(m_data.qrySN_Room.current);
}

void TFrmMz_RoomSet::btnAddClick()
{
    ShowDetailForm(QStringLiteral("add"));
}

void TFrmMz_RoomSet::BtnSaveClick()
{
    // Double-click and the 编辑 button both land here; "mod" is refused on an empty list, so the
    // editor never opens on a row that does not exist.
    if (!m_data.qrySN_Room.isEmpty())
        ShowDetailForm(QStringLiteral("mod"));
}

void TFrmMz_RoomSet::ShowDetailForm(const QString &mode)
{
    // The editor is built per call and deleted right after runModal returns, so every add or edit
    // starts from a fresh form.
    auto *editor = new TFrmMz_RoomSetDetail(context(), this);
    editor->OpenMode = mode;
    runModal(editor);
    delete editor;
    // The editor may have appended or replaced rows in the shared list, so the model is refilled
    // from it.
    m_model->setRows(m_data.qrySN_Room.rows);
    showCurrent();
}

void TFrmMz_RoomSet::closeEvent(QCloseEvent *e)
{
    TFrmPub_UntRightMain::closeEvent(e);
    // The base handler runs first, then the shared list is closed.
    m_data.qrySN_Room.close();
}

} // namespace lumba::frontdesk

#include "moc_UntMz_RoomSet.cpp"
