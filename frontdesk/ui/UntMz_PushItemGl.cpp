/*
 * Edits the special-price rows in one grid that is edited in place, and writes back only the rows
 * that changed. The model is filled once, on first show. Two sets keyed by TePriceLsh track the
 * rows added since then (m_new) and the rows edited since then (m_edited). postPending walks the
 * grid, checks and saves each tracked row, inserting new rows and updating edited ones, and then
 * drops their keys. Delete uses the same sets: a row that exists only in the grid is removed
 * without touching the database.
 */
#include "frontdesk/ui/UntMz_PushItemGl.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/ui/CatalogueWidgets.h"
#include "frontdesk/ui/ItemChoice.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

using R = SpecialPriceRow;
using Model = EditGridModel<R>;
using K = Model::Kind;

// Check-box column bound to a bool member through a pointer-to-member, so one helper serves the
// in-use flag and all seven weekdays. It has both a getter and a setter, so the cell can be
// edited.
Model::Column flagColumn(const QString &caption, bool R::*member)
{
    return {caption, K::Flag, [member](const R &r) { return QVariant(r.*member); },
            [member](R &r, const QVariant &v) { r.*member = v.toBool(); }};
}

// Without editable no setter is set, so code, name and unit stay read-only, while start and end
// times take edits.
Model::Column textColumn(const QString &caption, QString R::*member, bool editable)
{
    Model::Column c{caption, K::Text, [member](const R &r) { return QVariant(r.*member); }};
    if (editable)
        c.set = [member](R &r, const QVariant &v) { r.*member = v.toString(); };
    return c;
}

// Editable money column; the value passes through QVariant as a Money.
Model::Column moneyColumn(const QString &caption, Money R::*member)
{
    return {caption, K::Money, [member](const R &r) { return QVariant::fromValue(r.*member); },
            [member](R &r, const QVariant &v) { r.*member = v.value<Money>(); }};
}

} // namespace

TFrmMz_PushItemGl::TFrmMz_PushItemGl(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_PushItemGl"));
    setWindowTitle(QStringLiteral("特价出品"));
    pgc->setTabText(0, QStringLiteral("特价出品"));
    auto *lay = new QVBoxLayout(TabSheet1);
    gbItems = new QGroupBox(QStringLiteral("特价出品"), TabSheet1);
    gbItems->setObjectName(QStringLiteral("gbItems"));
    auto *inner = new QVBoxLayout(gbItems);
    gridItem = makeEditGrid(gbItems, QStringLiteral("gridItem"));
    inner->addWidget(gridItem);
    lblHint = new QLabel(
        QStringLiteral("提醒:开始和结束时间的格式为HH:mm(时间采用24小时制),一个项目的开始和结束时间不能交叉"), gbItems);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);
    lblHint->setStyleSheet(QStringLiteral("color: #b00000;"));
    inner->addWidget(lblHint);
    lay->addWidget(gbItems);

    // Column index 4 is 特价, where btnAddClick puts the cursor, so the column order matters. The
    // weekday columns map Monday to Xq2 through Saturday to Xq7, and Sunday to Xq1.
    m_model = new Model({flagColumn(QStringLiteral("启用"), &R::isUse),
                         textColumn(QStringLiteral("项目编码"), &R::ItemCode, false),
                         textColumn(QStringLiteral("项目名称"), &R::ItemName, false),
                         textColumn(QStringLiteral("单位"), &R::UnitID, false),
                         moneyColumn(QStringLiteral("特价"), &R::Price),
                         moneyColumn(QStringLiteral("加钟特价"), &R::JzPrice),
                         textColumn(QStringLiteral("开始时间"), &R::StartTime, true),
                         textColumn(QStringLiteral("结束时间"), &R::EndTime, true),
                         flagColumn(QStringLiteral("星期一"), &R::Xq2),
                         flagColumn(QStringLiteral("星期二"), &R::Xq3),
                         flagColumn(QStringLiteral("星期三"), &R::Xq4),
                         flagColumn(QStringLiteral("星期四"), &R::Xq5),
                         flagColumn(QStringLiteral("星期五"), &R::Xq6),
                         flagColumn(QStringLiteral("星期六"), &R::Xq7),
                         flagColumn(QStringLiteral("星期日"), &R::Xq1)},
                        this);
    // A new row is inserted by postPending anyway, so only rows that are already stored are marked
    // edited. This keeps each key in at most one set.
    m_model->onEdited = [this](int row) {
        const QString key = m_model->row(row).TePriceLsh;
        if (!m_new.contains(key))
            m_edited.insert(key);
    };
    gridItem->setModel(m_model);
    fitColumns(gridItem, 2);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmMz_PushItemGl::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmMz_PushItemGl::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmMz_PushItemGl::btnDelClick);
}

void TFrmMz_PushItemGl::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // The rows are read only on the first show, so showing the window again does not throw away
    // unsaved edits.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmMz_PushItemGl::FormShow()
{
    QList<SpecialPriceRow> rows;
    // If the read throws before the assignment, rows stays empty and the grid is emptied.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { rows = SpecialPrices(db(), context().clock).rows(); });
    m_model->setRows(rows);
    // The rows just read match the database, so nothing is pending.
    m_edited.clear();
    m_new.clear();
    if (!rows.isEmpty())
        gridItem->selectRow(0);
}

// Returns -1 when the grid has no valid current row, for example when it is empty.
int TFrmMz_PushItemGl::currentRow() const
{
    const int r = gridItem->currentIndex().row();
    return m_model->isRow(r) ? r : -1;
}

void TFrmMz_PushItemGl::btnAddClick()
{
    const ItemChoice item = chooseItem(context(), this, QStringLiteral("TePrice"));
    // An empty ItemID means the chooser was abandoned.
    if (item.ItemID.isEmpty())
        return;
    std::optional<SpecialPriceRow> row;
    runScreenAction(prompter(), QStringLiteral("新增失败!"), [&] {
        row = SpecialPrices(db(), context().clock).newRow(item.ItemID, item.ItemName, item.ItemKind, item.UnitID);
    });
    // Nothing is added when newRow failed.
    if (!row)
        return;
    // The key is marked new before the append, so postPending inserts this row instead of updating
    // it. Until then it exists only in the grid.
    m_new.insert(row->TePriceLsh);
    const int at = m_model->appendRow(*row);
    gridItem->selectRow(at);
    gridItem->setCurrentIndex(m_model->index(at, 4));
}

// Saving stops at the first row that is refused or fails to save. That row is left current, and it
// and the rows after it stay pending. Rows earlier in the grid are already written.
bool TFrmMz_PushItemGl::postPending(bool quiet)
{
    SpecialPrices prices(db(), context().clock);
    for (int i = 0; i < m_model->rowCount(); ++i) {
        SpecialPriceRow row = m_model->row(i);
        const bool inserting = m_new.contains(row.TePriceLsh);
        if (!inserting && !m_edited.contains(row.TePriceLsh))
            continue;
        // The row is checked before any write, so a refused row changes nothing in the database.
        const Refusal refusal = SpecialPrices::check(row);
        if (!refusal.isEmpty()) {
            gridItem->selectRow(i);
            prompter().information(refusal.text, refusal.title);
            return false;
        }
        if (!runScreenAction(prompter(), QStringLiteral("保存失败!"),
                             [&] { prices.save(row, inserting); })) {
            gridItem->selectRow(i);
            return false;
        }
        // The saved copy goes back into the grid, so whatever save changed in it is shown.
        m_model->setRow(i, row);
        m_new.remove(row.TePriceLsh);
        m_edited.remove(row.TePriceLsh);
    }
    if (!quiet)
        prompter().information(QStringLiteral("保存成功!"));
    return true;
}

void TFrmMz_PushItemGl::BtnSaveClick()
{
    postPending(false);
}

void TFrmMz_PushItemGl::btnDelClick()
{
    const int r = currentRow();
    // Asked with a flag that is true when there is no row to delete.
    if (!askDeleteRecord(prompter(), m_model->rowCount() == 0 || r < 0))
        return;
    const QString key = m_model->row(r).TePriceLsh;
    // A row that was never inserted needs no database delete. If the database delete fails, the
    // row stays in the grid with its keys.
    if (!m_new.contains(key)
        && !runScreenAction(prompter(), QStringLiteral("删除失败!"),
                            [&] { SpecialPrices(db(), context().clock).remove(key); }))
        return;
    // The keys are dropped so that postPending does not try to save a row that is gone.
    m_new.remove(key);
    m_edited.remove(key);
    m_model->removeRowAt(r);
}

void TFrmMz_PushItemGl::closeEvent(QCloseEvent *e)
{
    // A row still being edited is stored as the window closes.
    if (hasPending())
        postPending(true);
    TFrmPub_UntRightMain::closeEvent(e);
}

} // namespace lumba::frontdesk

#include "moc_UntMz_PushItemGl.cpp"
