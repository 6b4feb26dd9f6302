/*
 * Edits which items each technician on the job is bound to, writing each change straight to the
 * database. Three RowTableModels feed three grids: the technicians, the items bound to the current
 * one and the items still offered to them. A change of current technician runs waiterChanged,
 * which reloads both item lists for currentWaiter(); the ◀ and ▶ buttons unbind or bind the
 * current item and then update the lists. Load failures are reported through the prompter with
 * kFailure and leave the affected list empty.
 */
#include "dispatch/ui/UntMz_WaiterBindItem.h"
#include "core/RecordValues.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/ui/ServiceLineViews.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

using namespace dispatch;

namespace {
using values::kFailure;

// Wraps a grid in a titled group box with a single vertical layout, so each of the three lists
// gets its caption.
QGroupBox *box(const QString &title, QTableView *grid, QWidget *parent)
{
    auto *b = new QGroupBox(title, parent);
    grid->setParent(b);
    (new QVBoxLayout(b))->addWidget(grid);
    return b;
}
} // namespace

TFrmMz_WaiterBindItem::TFrmMz_WaiterBindItem(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_WaiterBindItem"));
    setWindowTitle(QStringLiteral("技师绑定项目"));
    pgc->setTabText(0, QStringLiteral("技师绑定项目"));
    // Binding writes at once: the bar keeps only its exit.
    btnAdd->hide();
    btnDel->hide();
    BtnSave->hide();

    // Technician rows are keyed by EmployeSN, the code that currentWaiter returns.
    waiters = new RowTableModel<OnlineWaiter>({{QStringLiteral("工号"), [](const OnlineWaiter &w) -> Cell { return w.EmployeSN; }},
                                               {QStringLiteral("姓名"), [](const OnlineWaiter &w) -> Cell { return w.EmployeName; }},
                                               {QStringLiteral("性别"), [](const OnlineWaiter &w) -> Cell { return w.Sex; }}},
                                              [](const OnlineWaiter &w) { return w.EmployeSN; }, this);
    bound = new RowTableModel<WaiterItem>({{QStringLiteral("项目编号"), [](const WaiterItem &i) -> Cell { return i.ItemID; }},
                                           {QStringLiteral("项目名称"), [](const WaiterItem &i) -> Cell { return i.ItemName; }}},
                                          [](const WaiterItem &i) { return i.ItemID; }, this);
    offered = new RowTableModel<TechnicianItem>(
        {{QStringLiteral("项目编号"), [](const TechnicianItem &i) -> Cell { return i.DishSN; }},
         {QStringLiteral("项目名称"), [](const TechnicianItem &i) -> Cell { return i.DishName; }}},
        [](const TechnicianItem &i) { return i.DishSN; }, this);
    gridWaiter = newLineGrid(waiters, QStringLiteral("gridWaiter"), TabSheet1);
    gridBound = newLineGrid(bound, QStringLiteral("gridBound"), TabSheet1);
    gridOffered = newLineGrid(offered, QStringLiteral("gridOffered"), TabSheet1);
    // Both arrow buttons are 56 wide, so the arrow column stays narrow between the item lists.
    btnLeft = newBarButton(QStringLiteral("◀"), "btnLeft", TabSheet1, 56);
    btnLeft->setToolTip(QStringLiteral("取消绑定"));
    btnRight = newBarButton(QStringLiteral("▶"), "btnRight", TabSheet1, 56);
    btnRight->setToolTip(QStringLiteral("绑定"));

    auto *arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(btnLeft);
    arrows->addWidget(btnRight);
    arrows->addStretch(1);
    auto *row = new QHBoxLayout(TabSheet1);
    // The three lists share the width equally (stretch 3 each); the arrow column takes only its
    // own size.
    row->addWidget(box(QStringLiteral("技师"), gridWaiter, TabSheet1), 3);
    row->addWidget(box(QStringLiteral("已选项目"), gridBound, TabSheet1), 3);
    row->addLayout(arrows);
    row->addWidget(box(QStringLiteral("备选项目"), gridOffered, TabSheet1), 3);

    connect(btnLeft, &QPushButton::clicked, this, &TFrmMz_WaiterBindItem::btnLeftClick);
    connect(btnRight, &QPushButton::clicked, this, &TFrmMz_WaiterBindItem::btnRightClick);
    // A double-click on an offered item binds it, the same as ▶.
    connect(gridOffered, &QTableView::doubleClicked, this, &TFrmMz_WaiterBindItem::btnRightClick);
    // Every change of current technician, by click, key or code, reloads both item lists.
    connect(gridWaiter->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { waiterChanged(); });
    resize(900, 560);
}

void TFrmMz_WaiterBindItem::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // The technician list loads only on the first show; later shows keep the current technician.
    if (m_shown)
        return;
    m_shown = true;
    runScreenAction(prompter(), kFailure, [&] { waiters->setRows(onlineWaiters(db())); });
    // Making row 0 current fires currentRowChanged, which loads that technician's items.
    if (waiters->rowCount() > 0)
        gridWaiter->setCurrentIndex(waiters->index(0, 0));
    // Called directly as well so that, with no technicians, both item lists are cleared.
    waiterChanged();
}

QString TFrmMz_WaiterBindItem::currentWaiter() const
{
    // Row is -1 when nothing is current, which isRow rejects, giving an empty code.
    const int row = gridWaiter->currentIndex().row();
    return waiters->isRow(row) ? waiters->row(row).EmployeSN : QString();
}

void TFrmMz_WaiterBindItem::waiterChanged()
{
    loadBound();
    loadOffered();
}

void TFrmMz_WaiterBindItem::loadBound()
{
    QList<WaiterItem> rows;
    const QString code = currentWaiter();
    // With no technician the query is skipped and the list is emptied; a failed read also leaves
    // rows empty.
    if (!code.isEmpty())
        runScreenAction(prompter(), kFailure, [&] { rows = readWaiterItems(db(), code); });
    bound->setRows(rows);
    if (!rows.isEmpty())
        gridBound->setCurrentIndex(bound->index(0, 0));
}

void TFrmMz_WaiterBindItem::loadOffered()
{
    QList<TechnicianItem> rows;
    const QString code = currentWaiter();
    if (!code.isEmpty())
        runScreenAction(prompter(), kFailure, [&] { rows = unboundTechnicianItems(db(), code); });
    offered->setRows(rows);
    if (!rows.isEmpty())
        gridOffered->setCurrentIndex(offered->index(0, 0));
}

void TFrmMz_WaiterBindItem::btnLeftClick()
{
    const int row = gridBound->currentIndex().row();
    const QString code = currentWaiter();
    // With no bound item current or no technician, ◀ does nothing.
    if (!bound->isRow(row) || code.isEmpty())
        return;
    const QString item = bound->row(row).ItemID;
    // The row is removed from the grid only after the database unbind succeeds.
    if (runScreenAction(prompter(), kFailure, [&] { unbindWaiterItem(db(), code, item); })) {
        // The item is offered again once this technician is chosen anew.
        bound->removeRowAt(row);
        if (bound->rowCount() > 0)
            gridBound->setCurrentIndex(bound->index(qMin(row, bound->rowCount() - 1), 0));
    }
}

void TFrmMz_WaiterBindItem::btnRightClick()
{
    const int row = gridOffered->currentIndex().row();
    const QString code = currentWaiter();
    if (!offered->isRow(row) || code.isEmpty())
        return;
    const QString item = offered->row(row).DishSN;
    // After a bind both lists are read again, since the item leaves the offered list and the bound
    // list comes back in the database's order.
    if (runScreenAction(prompter(), kFailure, [&] { bindWaiterItem(db(), code, item); })) {
        loadBound();
        loadOffered();
        // The same index stays current if it still exists, else the last row; binding row 4 of
        // five leaves four rows, so row 3 becomes current; an emptied list gives -1 and nothing is
        // set.
        const int again = offered->isRow(row) ? row : offered->rowCount() - 1;
        if (again >= 0)
            gridOffered->setCurrentIndex(offered->index(again, 0));
    }
}

} // namespace lumba

#include "moc_UntMz_WaiterBindItem.cpp"
