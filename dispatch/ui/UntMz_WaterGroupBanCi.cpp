/*
 * Edits the roster of technician queues per shift: which technicians stand in which queue of which
 * shift, and in what drop order. The tree on the left sets the current shift and queue in the
 * CurBanCiID, CurBanCiName, CurWaiterGroupID and CurWaiterGroupName fields. LoadRoster and
 * LoadCandidates read those fields to fill the middle roster grid and the right candidate grid
 * through QueueRoster. The add and remove actions also need those fields to be set, and reload
 * both grids after a change. A typed drop order is saved cell by cell through RosterGridModel's
 * save callback, so that callback must succeed before the grid shows the new number.
 */
#include "dispatch/ui/UntMz_WaterGroupBanCi.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/ui/GridPrint.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::dispatch {

namespace {

// Shows only statuses 2 and 5 as text; any other status leaves the column blank.
QString statusText(int status)
{
    if (status == 2)
        return QStringLiteral("请假");
    if (status == 5)
        return QStringLiteral("休假");
    return QString();
}

// Builds the common look of both grids: whole-row, single selection, 32-pixel rows and stretched
// columns.
QTableView *grid(QWidget *parent, const QString &name)
{
    auto *v = new QTableView(parent);
    v->setObjectName(name);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->verticalHeader()->setDefaultSectionSize(32);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    v->horizontalHeader()->setMinimumHeight(32);
    v->setAlternatingRowColors(true);
    return v;
}

// Row to act on, where no current row (-1) counts as the first row; callers still clamp it to the
// model's last row.
int currentRow(const QTableView *v)
{
    const int r = v->currentIndex().row();
    return r < 0 ? 0 : r;
}

} // namespace

// The row id used by rowOfId is the technician's code, so a code appears once per roster as the
// hint label demands.
RosterGridModel::RosterGridModel(Save save, QObject *parent)
    : RowTableModel<RosterRow>(
          {{QStringLiteral("工号"), [](const RosterRow &r) { return Cell(r.WaiterCode); }},
           {QStringLiteral("姓名"), [](const RosterRow &r) { return Cell(r.WaiterName); }},
           {QStringLiteral("性别"), [](const RosterRow &r) { return Cell(r.Sex); }},
           {QStringLiteral("状态"), [](const RosterRow &r) { return Cell(statusText(r.SvrStatus)); }},
           {QStringLiteral("落牌序号"), [](const RosterRow &r) { return Cell(qint64(r.SvrOrder)); }}},
          [](const RosterRow &r) { return r.WaiterCode; }, parent),
      m_save(std::move(save))
{
}

Qt::ItemFlags RosterGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = RowTableModel<RosterRow>::flags(index);
    if (index.column() == DropOrder)
        f |= Qt::ItemIsEditable;
    return f;
}

// Accepts only an edit of the drop order column on an existing row. The text is trimmed and must
// parse as an integer, so " 12 " gives 12 and "1a" is refused. An unchanged number returns true
// without saving. If m_save returns false, the edit is refused and the row keeps its old order, so
// the grid never shows a number the database did not take.
bool RosterGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != DropOrder || !isRow(index.row()))
        return false;
    bool ok = false;
    const int order = value.toString().trimmed().toInt(&ok);
    if (!ok)
        return false;
    RosterRow r = row(index.row());
    if (r.SvrOrder == order)
        return true;
    if (!m_save(r, order))
        return false;
    r.SvrOrder = order;
    setRow(index.row(), r);
    return true;
}

TFrmMz_WaterGroupBanCi::TFrmMz_WaterGroupBanCi(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_WaterGroupBanCi"));
    setWindowTitle(QStringLiteral("分组分班"));
    // The inherited add and delete buttons are reused as print and export; saving happens per
    // cell, so the save button is hidden.
    setEscapeCloses(true);
    btnAdd->setText(QStringLiteral("打印"));
    btnDel->setText(QStringLiteral("导出"));
    BtnSave->hide();
    lblHint = new QLabel(QStringLiteral("提示:在一个队列中，一个技师只能出现一次！"), Panel1);
    lblHint->setStyleSheet(QStringLiteral("color: #b00000;"));
    // The hint goes in before the bar's last item, and only when the bar has a box layout.
    if (auto *bar = qobject_cast<QBoxLayout *>(Panel1->layout()))
        bar->insertWidget(bar->count() - 1, lblHint);
    pgc->setTabText(0, QStringLiteral("分组分班"));

    auto *row = new QHBoxLayout(TabSheet1);
    Tv = new QTreeWidget(TabSheet1);
    Tv->setObjectName(QStringLiteral("Tv"));
    Tv->setHeaderLabel(QStringLiteral("排钟队列/班次"));
    Tv->setStyleSheet(QStringLiteral("QTreeWidget::item { height: 34px; }"));
    Tv->setFont(font());
    Tv->setMinimumWidth(170);
    Tv->setMaximumWidth(230);
    row->addWidget(Tv, 2);

    grpRoster = new QGroupBox(TabSheet1);
    grpRoster->setObjectName(QStringLiteral("grpRoster"));
    auto *rosterBox = new QVBoxLayout(grpRoster);
    DataGrid = grid(grpRoster, QStringLiteral("DataGrid"));
    // Double-click is left out of the edit triggers because a double-click on the roster removes
    // the technician (see the connections below).
    DataGrid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                              | QAbstractItemView::SelectedClicked);
    rosterBox->addWidget(DataGrid);
    auto *quick = new QHBoxLayout;
    quick->addWidget(new QLabel(QStringLiteral("快速分班，输入工号"), grpRoster));
    EdtWaiterCode = new QLineEdit(grpRoster);
    EdtWaiterCode->setObjectName(QStringLiteral("EdtWaiterCode"));
    EdtWaiterCode->setMinimumHeight(34);
    // Turning the input method off lets the technician code be typed as plain keys.
    EdtWaiterCode->setAttribute(Qt::WA_InputMethodEnabled, false);
    quick->addWidget(EdtWaiterCode, 1);
    rosterBox->addLayout(quick);
    row->addWidget(grpRoster, 5);

    auto *arrows = new QVBoxLayout;
    arrows->addStretch(1);
    btnLeft = new QPushButton(QStringLiteral("◀ 加入"), TabSheet1);
    btnLeft->setObjectName(QStringLiteral("btnLeft"));
    btnRight = new QPushButton(QStringLiteral("移出 ▶"), TabSheet1);
    btnRight->setObjectName(QStringLiteral("btnRight"));
    for (QPushButton *b : {btnLeft, btnRight}) {
        b->setMinimumSize(90, 44);
        b->setAutoDefault(false);
        arrows->addWidget(b);
    }
    arrows->addStretch(1);
    row->addLayout(arrows);

    auto *candidates = new QGroupBox(QStringLiteral("备选技师"), TabSheet1);
    auto *candidateBox = new QVBoxLayout(candidates);
    DBGridEh1 = grid(candidates, QStringLiteral("DBGridEh1"));
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    candidateBox->addWidget(DBGridEh1);
    row->addWidget(candidates, 4);

    // The save callback writes the order for the row's own queue and shift, not the current
    // choice. Its result is the success of runScreenAction, which setData then uses.
    m_roster = new RosterGridModel(
        [this](const RosterRow &r, int order) {
            return runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
                QueueRoster(db()).setDropOrder(r.WaiterGroupID, r.WaiterBanCiID, r.WaiterCode, order);
            });
        },
        this);
    DataGrid->setModel(m_roster);
    m_candidates = new RowTableModel<RosterCandidate>(
        {{QStringLiteral("工号"), [](const RosterCandidate &c) { return Cell(c.EmployeSN); }},
         {QStringLiteral("姓名"), [](const RosterCandidate &c) { return Cell(c.EmployeName); }},
         {QStringLiteral("性别"), [](const RosterCandidate &c) { return Cell(c.Sex); }}},
        [](const RosterCandidate &c) { return c.EmployeSN; }, this);
    DBGridEh1->setModel(m_candidates);

    connect(Tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { TvChange(node); });
    connect(btnLeft, &QPushButton::clicked, this, &TFrmMz_WaterGroupBanCi::btnLeftClick);
    connect(DBGridEh1, &QTableView::doubleClicked, this, &TFrmMz_WaterGroupBanCi::btnLeftClick);
    connect(btnRight, &QPushButton::clicked, this, &TFrmMz_WaterGroupBanCi::btnRightClick);
    connect(DataGrid, &QTableView::doubleClicked, this, &TFrmMz_WaterGroupBanCi::btnRightClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmMz_WaterGroupBanCi::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmMz_WaterGroupBanCi::btnDelClick);
}

TFrmMz_WaterGroupBanCi::~TFrmMz_WaterGroupBanCi() = default;

// Loads tree, roster and candidates only on the first show; later shows keep what is on screen.
void TFrmMz_WaterGroupBanCi::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    LoadTree();
    LoadRoster();
    LoadCandidates();
}

// Return or Enter in the code field adds that code and is consumed, so the key goes no further.
bool TFrmMz_WaterGroupBanCi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtWaiterCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EdtWaiterCodeKeyDown();
            return true;
        }
    }
    return TFrmPub_UntRightMain::eventFilter(watched, event);
}

// Signals are blocked while the tree is rebuilt, so clearing and filling it does not run TvChange.
// No node is left current. The choice still falls on the first shift's first queue, so the grids
// load that queue at once. If the first shift has no queues, nothing is chosen, even when later
// shifts have some.
void TFrmMz_WaterGroupBanCi::LoadTree()
{
    QList<RosterTreeShift> shifts;
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { shifts = QueueRoster(db()).tree(); });
    const QSignalBlocker quiet(Tv);
    Tv->clear();
    for (const RosterTreeShift &s : shifts) {
        auto *root = new QTreeWidgetItem(Tv, {s.shift.name});
        root->setData(0, Qt::UserRole, s.shift.id);
        for (const NamedKey &q : s.queues) {
            auto *child = new QTreeWidgetItem(root, {q.name});
            child->setData(0, Qt::UserRole, q.id);
        }
    }
    Tv->expandAll();
    Tv->setCurrentItem(nullptr);
    CurBanCiID = CurBanCiName = CurWaiterGroupID = CurWaiterGroupName = QString();
    if (!shifts.isEmpty() && !shifts.first().queues.isEmpty()) {
        CurBanCiID = shifts.first().shift.id;
        CurBanCiName = shifts.first().shift.name;
        CurWaiterGroupID = shifts.first().queues.first().id;
        CurWaiterGroupName = shifts.first().queues.first().name;
    }
}

void TFrmMz_WaterGroupBanCi::commitRosterEdit()
{
    // Leaving the current cell saves an order being typed over.
    DataGrid->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void TFrmMz_WaterGroupBanCi::closeEvent(QCloseEvent *e)
{
    commitRosterEdit();
    TFrmPub_UntRightMain::closeEvent(e);
}

// Any open order edit is committed before the rows are replaced, so the typed value is saved for
// the row it was typed on.
void TFrmMz_WaterGroupBanCi::LoadRoster()
{
    commitRosterEdit();
    QList<RosterRow> rows;
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = QueueRoster(db()).rows(CurWaiterGroupID, CurBanCiID); });
    m_roster->setRows(rows);
    grpRoster->setTitle(QStringLiteral("班次:") + CurBanCiName + QStringLiteral("  组别:") + CurWaiterGroupName);
}

void TFrmMz_WaterGroupBanCi::LoadCandidates()
{
    QList<RosterCandidate> rows;
    runScreenAction(prompter(), QStringLiteral("操作失败!"),
                    [&] { rows = QueueRoster(db()).candidates(CurWaiterGroupID, CurBanCiID); });
    m_candidates->setRows(rows);
}

void TFrmMz_WaterGroupBanCi::TvChange(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // A shift node clears the choice only, so the add and remove actions warn until a queue node
    // is chosen.
    if (!node->parent()) {
        // A shift node: nothing is chosen; the grids keep what they show.
        CurBanCiID = CurBanCiName = CurWaiterGroupID = CurWaiterGroupName = QString();
        return;
    }
    CurBanCiID = node->parent()->data(0, Qt::UserRole).toString();
    CurBanCiName = node->parent()->text(0);
    CurWaiterGroupID = node->data(0, Qt::UserRole).toString();
    CurWaiterGroupName = node->text(0);
    runQuietly(QStringLiteral("roster tree"), [&] {
        LoadRoster();
        LoadCandidates();
    });
}

void TFrmMz_WaterGroupBanCi::warnNoChoice(const QString &text)
{
    prompter().warning(text);
}

// Adds the candidate in the current row (or the first row) to the chosen queue and shift. After a
// real add, both grids are reloaded and the new technician's row is selected. That row is found by
// code, since the roster's row id is the code.
void TFrmMz_WaterGroupBanCi::btnLeftClick()
{
    if (!hasChoice()) {
        warnNoChoice(QStringLiteral("请选择一个班次!"));
        return;
    }
    if (m_candidates->rowCount() == 0)
        return;
    const QString code = m_candidates->row(qMin(currentRow(DBGridEh1), m_candidates->rowCount() - 1)).EmployeSN;
    // The initial value only matters if the action fails, and in that case the method returns
    // before reading it.
    QueueRoster::AddResult added = QueueRoster::AddResult::AlreadyInQueue;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { added = QueueRoster(db()).add(CurWaiterGroupID, CurBanCiID, code); }))
        return;
    if (added != QueueRoster::AddResult::Added)
        return; // he stands in this queue already: nothing is said
    LoadRoster();
    LoadCandidates();
    const int r = m_roster->rowOfId(code);
    if (r >= 0)
        DataGrid->selectRow(r);
}

// Adds the typed code to the chosen queue and shift. The roster reloads only on a real add, but
// the candidates reload in every case. The field is always cleared and refocused, even when it was
// empty or no queue was chosen.
void TFrmMz_WaterGroupBanCi::EdtWaiterCodeKeyDown()
{
    const QString code = EdtWaiterCode->text().trimmed();
    if (!code.isEmpty()) {
        if (!hasChoice()) {
            warnNoChoice(QStringLiteral("请选择一个班次!"));
        } else {
            QueueRoster::AddResult added = QueueRoster::AddResult::NoEmployee;
            runScreenAction(prompter(), QStringLiteral("操作失败!"),
                            [&] { added = QueueRoster(db()).add(CurWaiterGroupID, CurBanCiID, code, false); });
            if (added == QueueRoster::AddResult::Added)
                LoadRoster();
            LoadCandidates();
        }
    }
    EdtWaiterCode->clear();
    EdtWaiterCode->setFocus();
}

// Removes the technician in the current roster row, or the first row when none is current. When
// the removal fails, nothing changes on screen. When it is refused, the outcome's own message,
// title and icon are shown and the grids stay as they are.
void TFrmMz_WaterGroupBanCi::btnRightClick()
{
    if (!hasChoice()) {
        warnNoChoice(QStringLiteral("请选择一个班次！"));
        return;
    }
    if (m_roster->rowCount() == 0)
        return;
    const RosterRow row = m_roster->row(qMin(currentRow(DataGrid), m_roster->rowCount() - 1));
    const auto outcome = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
        return QueueRoster(db()).remove(CurWaiterGroupID, CurBanCiID, row.WaiterCode);
    });
    if (!outcome)
        return;
    if (!outcome->done()) {
        prompter().message(outcome->message, outcome->warning ? Prompter::Icon::Warning : Prompter::Icon::Information,
                           outcome->title);
        return;
    }
    LoadRoster();
    LoadCandidates();
}

// Prints the roster with the queue name followed by the shift name as its title.
void TFrmMz_WaterGroupBanCi::btnAddClick()
{
    printGrid(context(), this, *m_roster, CurWaiterGroupName + CurBanCiName + QStringLiteral("的落牌顺序"));
}

void TFrmMz_WaterGroupBanCi::btnDelClick()
{
    ExportGridToFile(m_roster);
}

} // namespace lumba::dispatch

#include "moc_UntMz_WaterGroupBanCi.cpp"
