/*
 * Runs the customer service set-up window. The first tab edits fitness training items through a
 * grid with the current item's fields beside it; the second hosts the locker set-up panel.
 * m_shownCode names the item whose fields are on screen, and m_newRow is the row that was added
 * but not yet saved. Moving to another row first posts the shown item's changes through
 * postShownItem; if that is refused, the old row is made current again under the m_moving guard.
 * Closing the window posts the shown item and the panel's pending lockers before the base close
 * runs.
 */
#include "customer/ui/UntCs_JsTcConfig.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/ui/CatalogueWidgets.h"
#include "frontdesk/ui/LockerSetupPanel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::customer {

TFrmCs_JsTcConfig::TFrmCs_JsTcConfig(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_JsTcConfig"));
    setWindowTitle(QStringLiteral("基础资料"));

    // Tab 健身项目: the items' grid with the current item's fields beside it.
    tbJsItem = TabSheet1;
    pgc->setTabText(0, QStringLiteral("健身项目"));
    auto *first = new QHBoxLayout(tbJsItem);
    // The key lambda returns JsItemCode, and rowOfId uses that key to find an item's row after
    // rows have shifted.
    m_items = new RowTableModel<FitnessItem>(
        {{QStringLiteral("健身训练项目编码"), [](const FitnessItem &r) -> Cell { return r.JsItemCode; }},
         {QStringLiteral("健身训练项目名称"), [](const FitnessItem &r) -> Cell { return r.JsItemName; }}},
        [](const FitnessItem &r) { return r.JsItemCode; }, this);
    gridJsItem = makeRowGrid(tbJsItem, QStringLiteral("gridJsItem"), 32);
    gridJsItem->setModel(m_items);
    gridJsItem->setColumnWidth(0, 160);
    first->addWidget(gridJsItem, 3);
    auto *fields = new QWidget(tbJsItem);
    auto *form = new QFormLayout(fields);
    EdtJsItemCode = new QLineEdit(fields);
    EdtJsItemCode->setObjectName(QStringLiteral("EdtJsItemCode"));
    // The code cannot be edited; it comes from the item itself, which newItem supplies for an
    // addition.
    EdtJsItemCode->setEnabled(false);
    EdtJsItemName = new QLineEdit(fields);
    EdtJsItemName->setObjectName(QStringLiteral("EdtJsItemName"));
    chkIsStop = new QCheckBox(QStringLiteral("是否停用"), fields);
    chkIsStop->setObjectName(QStringLiteral("chkIsStop"));
    for (QWidget *w : {static_cast<QWidget *>(EdtJsItemCode), static_cast<QWidget *>(EdtJsItemName),
                       static_cast<QWidget *>(chkIsStop)})
        w->setMinimumHeight(32);
    form->addRow(QStringLiteral("健身训练项目编码"), EdtJsItemCode);
    form->addRow(QStringLiteral("健身训练项目名称"), EdtJsItemName);
    form->addRow(QString(), chkIsStop);
    first->addWidget(fields, 2);

    // Tab 储物柜: the locker types and the chosen type's lockers.
    tbCabinet = new QWidget;
    tbCabinet->setObjectName(QStringLiteral("tbCabinet"));
    pgc->addTab(tbCabinet, QStringLiteral("储物柜"));
    auto *second = new QHBoxLayout(tbCabinet);
    lockers = new frontdesk::LockerSetupPanel(ctx, prompter(), tbCabinet, frontdesk::LockerSetupPanel::Columns::NumberAndStop);
    second->addWidget(lockers);

    connect(gridJsItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &now) {
        if (m_moving)
            return;
        // A changed item is posted before another is shown, as the
        // dataset's scroll posts it; refused, the operator stays on it.
        if (!postShownItem()) {
            // Setting the index back fires currentRowChanged again. m_moving makes that nested
            // call return at once, so it neither posts nor shows anything.
            m_moving = true;
            gridJsItem->setCurrentIndex(m_items->index(m_items->rowOfId(m_shownCode), 0));
            m_moving = false;
            return;
        }
        // now.row() can fall outside the model, for example with no current row; showItem then
        // blanks the fields.
        showItem(now.row());
    });
    connect(pgc, &QTabWidget::currentChanged, this, &TFrmCs_JsTcConfig::pgcChange);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_JsTcConfig::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCs_JsTcConfig::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCs_JsTcConfig::BtnSaveClick);
}

void TFrmCs_JsTcConfig::firstShow()
{
    // The first show loads exactly as FormShow does.
    FormShow();
}

void TFrmCs_JsTcConfig::FormShow()
{
    QList<FitnessItem> rows;
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                    [&] { rows = FitnessItems(db(), context().clock).items(); });
    // Clearing the shown code first means the row change that selectRow causes finds nothing to
    // post. Otherwise the old fields could be saved onto the reloaded list.
    m_shownCode.clear();
    m_items->setRows(rows);
    // A reloaded list holds no unsaved addition.
    m_newRow = -1;
    if (!rows.isEmpty())
        gridJsItem->selectRow(0);
    // The fields are shown explicitly because no row change may be signalled, for example when the
    // list is empty, which blanks them.
    showItem(currentItem());
    lockers->load();
    // The buttons are set to match the tab that is currently open.
    pgcChange();
}

void TFrmCs_JsTcConfig::pgcChange()
{
    // The window's buttons are the items'; the lockers have their own.
    const bool items = pgc->currentIndex() == 0;
    for (QPushButton *b : {btnAdd, btnDel, BtnSave})
        b->setEnabled(items);
}

int TFrmCs_JsTcConfig::currentItem() const
{
    const int r = gridJsItem->currentIndex().row();
    // This returns -1 when the grid has no valid current row.
    return m_items->isRow(r) ? r : -1;
}

void TFrmCs_JsTcConfig::showItem(int row)
{
    // A row outside the model shows a blank FitnessItem, whose empty code tells postShownItem
    // later that nothing is shown.
    const FitnessItem item = m_items->isRow(row) ? m_items->row(row) : FitnessItem{};
    m_shownCode = item.JsItemCode;
    EdtJsItemCode->setText(item.JsItemCode);
    EdtJsItemName->setText(item.JsItemName);
    chkIsStop->setChecked(item.isStop);
}

void TFrmCs_JsTcConfig::btnAddClick()
{
    // One new item at a time: a second press goes back to it.
    if (m_newRow < 0) {
        FitnessItem item;
        if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                             [&] { item = FitnessItems(db(), context().clock).newItem(); }))
            return;
        // appendRow returns the new row's index, which is kept until that item is saved or
        // deleted.
        m_newRow = m_items->appendRow(item);
    }
    gridJsItem->selectRow(m_newRow);
    showItem(m_newRow);
    EdtJsItemName->setFocus();
}

void TFrmCs_JsTcConfig::btnDelClick()
{
    const int r = currentItem();
    if (!frontdesk::askDeleteRecord(prompter(), r < 0))
        return;
    // An unsaved new row was never stored, so only its grid row is dropped; any other row is
    // removed from the store first, and a failure stops here.
    if (r != m_newRow
        && !runScreenAction(prompter(), QStringLiteral("删除失败!"),
                            [&] { FitnessItems(db(), context().clock).remove(m_items->row(r).JsItemCode); }))
        return;
    // This keeps m_newRow pointing at the same item. For example, with the new row at 5, deleting
    // row 2 moves it to 4; deleting row 7 leaves it at 5.
    if (r == m_newRow)
        m_newRow = -1;
    else if (m_newRow > r)
        --m_newRow;
    m_items->removeRowAt(r);
    showItem(currentItem());
}

void TFrmCs_JsTcConfig::BtnSaveClick()
{
    // An empty or blank name is refused before anything else, including when no row is selected.
    if (EdtJsItemName->text().trimmed().isEmpty()) {
        prompter().information(fitnessSaveMessage(FitnessSave::NoName));
        EdtJsItemName->setFocus();
        return;
    }
    const int r = currentItem();
    if (r < 0) {
        // Nothing to post: the save stands as it is.
        prompter().information(fitnessSaveMessage(FitnessSave::Saved));
        return;
    }
    // On success the fields are shown again from the row just written.
    const FitnessSave saved = saveItemAt(r);
    if (saved == FitnessSave::Saved)
        showItem(r);
    prompter().information(fitnessSaveMessage(saved));
}

FitnessSave TFrmCs_JsTcConfig::saveItemAt(int r)
{
    // Only the name and the stop flag come from the fields; the code stays the row's own.
    FitnessItem item = m_items->row(r);
    item.JsItemName = EdtJsItemName->text();
    item.isStop = chkIsStop->isChecked();
    // The second argument tells the store whether this row is the unsaved addition.
    const FitnessSave saved = FitnessItems(db(), context().clock).save(item, r == m_newRow);
    if (saved == FitnessSave::Saved) {
        // The grid row changes only when the save succeeds. After that a new row counts as stored,
        // so the next save of it goes out as an existing item.
        m_items->setRow(r, item);
        if (r == m_newRow)
            m_newRow = -1;
    }
    return saved;
}

bool TFrmCs_JsTcConfig::postShownItem()
{
    // The shown item is found by its code rather than a remembered row number, so it is still
    // found after deletions shift the rows. An empty code means nothing is shown.
    const int r = m_shownCode.isEmpty() ? -1 : m_items->rowOfId(m_shownCode);
    if (!m_items->isRow(r))
        return true;
    const FitnessItem &item = m_items->row(r);
    // The comparison is untrimmed, so adding only a trailing space still counts as a change and is
    // posted.
    if (item.JsItemName == EdtJsItemName->text() && item.isStop == chkIsStop->isChecked())
        return true;
    if (EdtJsItemName->text().trimmed().isEmpty()) {
        prompter().information(fitnessSaveMessage(FitnessSave::NoName));
        EdtJsItemName->setFocus();
        return false;
    }
    const FitnessSave saved = saveItemAt(r);
    if (saved != FitnessSave::Saved) {
        prompter().information(fitnessSaveMessage(saved));
        return false;
    }
    return true;
}

void TFrmCs_JsTcConfig::closeEvent(QCloseEvent *e)
{
    // The shown item and the panel's pending lockers are posted before the base close runs.
    postShownItem();
    lockers->postPending();
    TFrmPub_UntRightMain::closeEvent(e);
}

} // namespace lumba::customer

#include "moc_UntCs_JsTcConfig.cpp"
