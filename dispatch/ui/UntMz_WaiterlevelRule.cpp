/*
 * Edits the level commission settings on two tabs. The first tab holds the on/off switch and the
 * technician level names. The second holds each technician item's money per level. Edits are not
 * written as they are typed. postPending writes the switch, the name typed for the current level
 * row and the money typed for the current detail row. It runs whenever the current row, item or
 * tab changes, and on save and on close. m_levelRow and m_detailRow name the rows the editors
 * belong to, so each handler posts before moving them. Opening the second tab completes the level
 * bonus table and reloads the items.
 */
#include "dispatch/ui/UntMz_WaiterlevelRule.h"
#include "core/RecordValues.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/MoneyEdit.h"
#include "dispatch/ui/ServiceLineViews.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

using namespace dispatch;

namespace {
using values::kFailure;
}

TFrmMz_WaiterlevelRule::TFrmMz_WaiterlevelRule(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_WaiterlevelRule"));
    setWindowTitle(QStringLiteral("技师级别提成"));
    // The caption is added only when Panel1's layout is a box layout.
    if (auto *bar = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        auto *caption = new QLabel(QStringLiteral(">>技师按项目提成 "), Panel1);
        caption->setObjectName(QStringLiteral("lblBarCaption"));
        caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
        bar->addWidget(caption);
    }

    // Page 1: the switch and the levels.
    pgc->setTabText(0, QStringLiteral("技师提成级别设置"));
    auto *p1 = new QVBoxLayout(TabSheet1);
    chkWaiterLevelTc = new QCheckBox(QStringLiteral("技师服务相同项目是否采用级别提成＋基准提成制度"), TabSheet1);
    chkWaiterLevelTc->setObjectName(QStringLiteral("chkWaiterLevelTc"));
    p1->addWidget(chkWaiterLevelTc);
    p1->addWidget(new QLabel(QStringLiteral("(项目里设置的提成就是基准提成)"), TabSheet1));
    // Level rows are keyed by WaiterLevelID, which loadLevels uses through rowOfId to find a level
    // again after a reload.
    levels = new RowTableModel<WaiterLevel>({{QStringLiteral("技师级别"), [](const WaiterLevel &l) -> Cell { return l.WaiterLevelName; }}},
                                            [](const WaiterLevel &l) { return l.WaiterLevelID; }, this);
    gridLevel = newLineGrid(levels, QStringLiteral("gridLevel"), TabSheet1);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("技师级别"), TabSheet1));
    EdtWaiterLevelName = new QLineEdit(TabSheet1);
    EdtWaiterLevelName->setObjectName(QStringLiteral("EdtWaiterLevelName"));
    EdtWaiterLevelName->setMinimumHeight(34);
    nameRow->addWidget(EdtWaiterLevelName, 1);
    p1->addWidget(gridLevel, 1);
    p1->addLayout(nameRow);

    // Page 2: the items and the current item's level money.
    TabSheet2 = new QWidget(pgc);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    pgc->addTab(TabSheet2, QStringLiteral("技师级别提成规则"));
    auto *p2 = new QHBoxLayout(TabSheet2);
    auto *itemBox = new QGroupBox(QStringLiteral("需要技师的项目"), TabSheet2);
    items = new RowTableModel<TechnicianItem>(
        {{QStringLiteral("项目编码"), [](const TechnicianItem &i) -> Cell { return i.DishSN; }},
         {QStringLiteral("项目名称"), [](const TechnicianItem &i) -> Cell { return i.DishName; }},
         {QStringLiteral("钟数"), [](const TechnicianItem &i) -> Cell { return i.ShiftNumber; }}},
        [](const TechnicianItem &i) { return i.DishSN; }, this);
    gridItem = newLineGrid(items, QStringLiteral("gridItem"), itemBox);
    (new QVBoxLayout(itemBox))->addWidget(gridItem);
    grpDetail = new QGroupBox(TabSheet2);
    grpDetail->setObjectName(QStringLiteral("grpDetail"));
    // Detail rows are keyed by ShowOrder as text, the same number setLevelBonus uses to write the
    // money.
    details = new RowTableModel<ItemLevelBonus>(
        {{QStringLiteral("技师级别"), [](const ItemLevelBonus &r) -> Cell { return r.levelName; }},
         {QStringLiteral("上钟类型"), [](const ItemLevelBonus &r) -> Cell { return r.bonus.SvrShiftName; }},
         {QStringLiteral("级别提成"), [](const ItemLevelBonus &r) -> Cell { return r.bonus.LevelMoney; }}},
        [](const ItemLevelBonus &r) { return QString::number(r.bonus.ShowOrder); }, this);
    gridDetail = newLineGrid(details, QStringLiteral("gridDetail"), grpDetail);
    auto *d = new QVBoxLayout(grpDetail);
    d->addWidget(gridDetail, 1);
    auto *moneyRow = new QHBoxLayout;
    moneyRow->addWidget(new QLabel(QStringLiteral("级别提成"), grpDetail));
    EdtLevelMoney = new TMoneyEdit(grpDetail);
    EdtLevelMoney->setObjectName(QStringLiteral("EdtLevelMoney"));
    EdtLevelMoney->setMinimumHeight(34);
    moneyRow->addWidget(EdtLevelMoney, 1);
    d->addLayout(moneyRow);
    p2->addWidget(itemBox, 2);
    p2->addWidget(grpDetail, 3);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmMz_WaiterlevelRule::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmMz_WaiterlevelRule::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmMz_WaiterlevelRule::btnDelClick);
    // Page 1 is the second tab. Tab changes before the first show do not post or load anything.
    connect(pgc, &QTabWidget::currentChanged, this, [this](int page) {
        if (m_shown && page == 1)
            pgcChange();
    });
    // Each grid's current-row change goes to its handler, which posts pending edits before taking
    // the new row.
    connect(gridLevel->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { levelRowChanged(); });
    connect(gridItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { itemChange(); });
    connect(gridDetail->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { detailRowChanged(); });
    resize(900, 600);
}

void TFrmMz_WaiterlevelRule::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    runScreenAction(prompter(), kFailure, [&] {
        chkWaiterLevelTc->setChecked(levelBonusOn(db()));
        loadLevels();
    });
}

void TFrmMz_WaiterlevelRule::loadLevels(const QString &current)
{
    // m_levelRow is reset before the reload, so postPending does not apply a stale row index to
    // the new rows. It also lets levelRowChanged take row 0 as a change.
    m_levelRow = -1;
    levels->setRows(readWaiterLevels(db()));
    // An empty id selects the first row. Otherwise the row with that id is selected, such as a
    // level just added. A row that is not found is caught by isRow.
    const int row = current.isEmpty() ? 0 : levels->rowOfId(current);
    if (levels->isRow(row))
        gridLevel->setCurrentIndex(levels->index(row, 0));
    levelRowChanged();
}

void TFrmMz_WaiterlevelRule::levelRowChanged()
{
    const int row = gridLevel->currentIndex().row();
    // If the row is the same, nothing happens, so repeated signals neither post nor overwrite the
    // typed name.
    if (row == m_levelRow)
        return;
    // Posting happens while m_levelRow still names the old row, so the typed name goes to the
    // level it was typed for.
    postPending();
    m_levelRow = levels->isRow(row) ? row : -1;
    EdtWaiterLevelName->setText(m_levelRow >= 0 ? levels->row(m_levelRow).WaiterLevelName : QString());
}

bool TFrmMz_WaiterlevelRule::postPending()
{
    // The switch, the name and the money are written in one screen action, whose result is
    // returned.
    return runScreenAction(prompter(), kFailure, [&] {
        // The switch is written only when it differs from the stored value.
        if (levelBonusOn(db()) != chkWaiterLevelTc->isChecked())
            setLevelBonusOn(db(), chkWaiterLevelTc->isChecked());
        if (levels->isRow(m_levelRow)) {
            WaiterLevel l = levels->row(m_levelRow);
            const QString name = EdtWaiterLevelName->text().trimmed();
            // The trimmed name is compared with the cached row, so an unchanged level is not
            // written. The cache is updated after the write.
            if (name != l.WaiterLevelName) {
                renameWaiterLevel(db(), l.WaiterLevelID, name);
                l.WaiterLevelName = name;
                levels->setRow(m_levelRow, l);
            }
        }
        if (details->isRow(m_detailRow)) {
            ItemLevelBonus r = details->row(m_detailRow);
            Money money;
            // The money is written only if the editor yields a value that differs from the row's.
            // Otherwise the stored money stays.
            if (EdtLevelMoney->value(&money) && money != r.bonus.LevelMoney) {
                setLevelBonus(db(), r.bonus.ShowOrder, money);
                r.bonus.LevelMoney = money;
                details->setRow(m_detailRow, r);
            }
        }
    });
}

void TFrmMz_WaiterlevelRule::btnAddClick()
{
    // Adding works only on the levels tab.
    if (pgc->currentIndex() != 0)
        return;
    // Pending edits are posted first, because loadLevels resets m_levelRow and the typed name
    // would otherwise be lost.
    postPending();
    // The new level is added with an empty name. Its id is passed to loadLevels, so the new level
    // becomes the current row, ready for its name.
    runScreenAction(prompter(), kFailure, [&] { loadLevels(addWaiterLevel(db(), QString())); });
    EdtWaiterLevelName->setFocus();
}

void TFrmMz_WaiterlevelRule::BtnSaveClick()
{
    // Adds and deletes are written at once, so saving only has to post what the editors still
    // hold.
    postPending();
}

void TFrmMz_WaiterlevelRule::btnDelClick()
{
    if (pgc->currentIndex() != 0 || !levels->isRow(m_levelRow))
        return;
    const QString id = levels->row(m_levelRow).WaiterLevelID;
    m_levelRow = -1; // its pending rename goes with it
    runScreenAction(prompter(), kFailure, [&] {
        deleteWaiterLevel(db(), id);
        loadLevels();
    });
}

void TFrmMz_WaiterlevelRule::pgcChange()
{
    postPending();
    runScreenAction(prompter(), kFailure, [&] {
        // The table is completed each time the second tab opens, before the items are read.
        completeLevelBonusTable(db());
        items->setRows(technicianItems(db()));
    });
    // The last item becomes current. With no items, itemChange clears the detail grid and the
    // title.
    if (items->rowCount() > 0)
        gridItem->setCurrentIndex(items->index(items->rowCount() - 1, 0));
    itemChange();
}

void TFrmMz_WaiterlevelRule::itemChange()
{
    postPending();
    // m_detailRow is cleared after posting so the old row index is never applied to the new item's
    // rows, and row 0 counts as a change in detailRowChanged.
    m_detailRow = -1;
    const int row = gridItem->currentIndex().row();
    QList<ItemLevelBonus> rows;
    if (items->isRow(row)) {
        const TechnicianItem item = items->row(row);
        grpDetail->setTitle(item.DishName + QStringLiteral("级别提成"));
        // If the read fails, rows stays empty and the detail grid is cleared.
        runScreenAction(prompter(), kFailure, [&] { rows = itemLevelBonuses(db(), item.DishSN); });
    } else {
        grpDetail->setTitle(QString());
    }
    details->setRows(rows);
    if (!rows.isEmpty())
        gridDetail->setCurrentIndex(details->index(0, 0));
    detailRowChanged();
}

void TFrmMz_WaiterlevelRule::detailRowChanged()
{
    const int row = gridDetail->currentIndex().row();
    if (row == m_detailRow)
        return;
    postPending();
    m_detailRow = details->isRow(row) ? row : -1;
    // With no detail row, the editor shows an empty Money.
    EdtLevelMoney->setValue(m_detailRow >= 0 ? details->row(m_detailRow).bonus.LevelMoney : Money());
}

void TFrmMz_WaiterlevelRule::closeEvent(QCloseEvent *e)
{
    // Typed edits are posted before the base handles the close.
    postPending();
    TFrmPub_UntRightMain::closeEvent(e);
}

} // namespace lumba

#include "moc_UntMz_WaiterlevelRule.cpp"
