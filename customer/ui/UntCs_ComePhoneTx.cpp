/*
 * The calls screen puts a day-range and phone-or-name search at the end of the list window's
 * button bar, under a one-page grid of incoming calls keyed by their serial number. Only the
 * remark column takes edits. Its setter records the call's serial in m_edited, and saveMemo writes
 * that call's remark when the cursor leaves its row, before a new search replaces the list, and
 * when the screen hides. "明细" and a double click open the analysis window for the current call's
 * client kind and ID.
 */
#include "customer/ui/UntCs_ComePhoneTx.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/BarInserter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"
#include "customer/ClientCentre.h"
#include "customer/ui/AnalysisOpening.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

// Five read-only columns, then the remark, whose setter marks the call as edited only when the
// text really changes. Typing the same remark again therefore writes nothing. The setter returns
// true every time, so the model always takes the value.
QList<RowColumn<IncomingCall>> callColumns(QSet<qint64> *edited)
{
    using R = IncomingCall;
    QList<RowColumn<R>> cols{{QStringLiteral("电话"), [](const R &r) -> Cell { return r.Phone; }},
                             {QStringLiteral("类型"), [](const R &r) -> Cell { return r.ClientTypeID; }},
                             {QStringLiteral("客户姓名"), [](const R &r) -> Cell { return r.ClientName; }},
                             {QStringLiteral("操作员"), [](const R &r) -> Cell { return r.Operator; }},
                             {QStringLiteral("时间"), [](const R &r) -> Cell { return r.CreateDate; }}};
    cols.append({QStringLiteral("备注"), [](const R &r) -> Cell { return r.Memo; },
                 [edited](R &r, const QVariant &v, int) {
                     if (v.toString() != r.Memo) {
                         r.Memo = v.toString();
                         edited->insert(r.OpLsh);
                     }
                     return true;
                 }});
    return cols;
}

} // namespace

TFrmCs_ComePhoneTx::TFrmCs_ComePhoneTx(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_ComePhoneTx"));
    setWindowTitle(QStringLiteral("来电提醒"));
    btnAdd->setText(QStringLiteral("明细"));
    btnDel->setText(QStringLiteral("打印"));
    BtnSave->setText(QStringLiteral("导出"));
    pgc->setTabText(0, QStringLiteral("来电提醒"));

    // The search at the right of the bar.
    auto *bar = static_cast<QHBoxLayout *>(Panel1->layout());
    // The search controls sit in their own widget, added last to the bar's layout so they follow
    // its buttons.
    auto *search = new QWidget(Panel1);
    auto *row = new QHBoxLayout(search);
    row->setContentsMargins(0, 0, 0, 0);
    auto *end = new QWidget(search);
    row->addWidget(end);
    BarInserter in(search, end);
    const QDate today = ctx.clock.today();
    in.label(QStringLiteral("营业日"));
    EdtStartDate = in.date("EdtStartDate", today);
    EdtEndDate = in.date("EdtEndDate", today);
    in.label(QStringLiteral("电话客名"));
    EdtClientPhone = in.edit("EdtClientPhone", 96);
    btnFind = in.button("btnFind", QStringLiteral("查询"), 64);
    for (QDateEdit *d : {EdtStartDate, EdtEndDate})
        d->setFixedWidth(112);
    row->setSpacing(4);
    bar->addWidget(search);

    auto *lay = new QVBoxLayout(TabSheet1);
    GroupBox1 = new QGroupBox(QStringLiteral("来电提醒"), TabSheet1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *box = new QVBoxLayout(GroupBox1);
    DataGrid = makeRowGrid(GroupBox1, QStringLiteral("DataGrid"), 30);
    DataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Rows are keyed by the call's serial number as text.
    m_rows = new RowTableModel<IncomingCall>(callColumns(&m_edited), [](const IncomingCall &r) { return QString::number(r.OpLsh); },
                                             this);
    DataGrid->setModel(m_rows);
    DataGrid->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
    // Widths follow the six columns in the order callColumns builds them.
    const int widths[] = {120, 90, 100, 80, 130, 200};
    for (int c = 0; c < 6; ++c)
        DataGrid->setColumnWidth(c, widths[c]);
    box->addWidget(DataGrid);
    lay->addWidget(GroupBox1);
    DataGrid->installEventFilter(this);

    // Only a real change of row saves. Moving between cells of one row, or the first current row
    // (no valid previous index), writes nothing.
    connect(DataGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                if (before.isValid() && now.row() != before.row())
                    saveMemo(before.row());
            });
    connect(DataGrid, &QTableView::doubleClicked, this, [this](const QModelIndex &at) {
        // The double-clicked cell is made current first, because btnAddClick reads the current
        // index.
        DataGrid->setCurrentIndex(at);
        btnAddClick();
    });
    connect(btnFind, &QPushButton::clicked, this, &TFrmCs_ComePhoneTx::btnFindClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_ComePhoneTx::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCs_ComePhoneTx::BtnSaveClick);
}

void TFrmCs_ComePhoneTx::FormShow()
{
    const QDate today = context().clock.today();
    EdtStartDate->setDate(today);
    EdtEndDate->setDate(today);
    btnFindClick();
}

void TFrmCs_ComePhoneTx::btnFindClick()
{
    // The current row's pending remark is written before the list is replaced. The edited set is
    // cleared below, so it would otherwise be dropped.
    if (DataGrid->currentIndex().isValid())
        saveMemo(DataGrid->currentIndex().row());
    const CallSearch s{EdtStartDate->date(), EdtEndDate->date(), EdtClientPhone->text()};
    QList<IncomingCall> calls;
    // A failed read leaves the list empty until the next search.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { calls = searchCalls(db(), s); });
    // Cleared after the read, so serials from the old list never match rows of the new one.
    m_edited.clear();
    m_rows->setRows(calls);
    if (!calls.isEmpty())
        DataGrid->selectRow(0);
}

void TFrmCs_ComePhoneTx::btnAddClick()
{
    // With no current cell the first row is taken; an empty list does nothing.
    const int row = DataGrid->currentIndex().isValid() ? DataGrid->currentIndex().row() : 0;
    if (!m_rows->isRow(row))
        return;
    const IncomingCall &call = m_rows->row(row);
    openAnalysisWindow(context(), this, prompter(), analysisWindowOfKind(call.ClientTypeID), call.ClientID);
}

QString TFrmCs_ComePhoneTx::btnDelClick()
{
    return previewGrid(context(), this, *m_rows, {QStringLiteral("客户来电明细表"), QString()});
}

void TFrmCs_ComePhoneTx::BtnSaveClick()
{
    ExportGridToFile(m_rows);
}

void TFrmCs_ComePhoneTx::saveMemo(int row)
{
    // Rows whose remark was not changed since the last read or save are skipped.
    if (!m_rows->isRow(row) || !m_edited.contains(m_rows->row(row).OpLsh))
        return;
    const IncomingCall call = m_rows->row(row);
    // The mark is removed before writing, so a failed write is not tried again when the row is
    // left later.
    m_edited.remove(call.OpLsh);
    bool stored = false;
    // The deleted-record notice shows only when the write ran without failing but reported that
    // nothing was stored.
    if (runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] { stored = writeCallMemo(db(), call.OpLsh, call.Memo); })
        && !stored)
        prompter().information(QStringLiteral("该来电记录已被删除,备注没有保存!"));
}

void TFrmCs_ComePhoneTx::showEvent(QShowEvent *e)
{
    // The list window's own show step is left out: the operator's input
    // method is not applied on this screen.
    TFrmPub_UntLogoForm::showEvent(e);
}

void TFrmCs_ComePhoneTx::hideEvent(QHideEvent *e)
{
    // A remark still in its row is written when the screen goes.
    if (DataGrid->currentIndex().isValid())
        saveMemo(DataGrid->currentIndex().row());
    // The remark is saved before the base class hides the screen.
    TFrmPub_UntRightMain::hideEvent(e);
}

bool TFrmCs_ComePhoneTx::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the grid moves to the next cell (the next row's first after
    // the last).
    if (watched == DataGrid && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        const QModelIndex at = DataGrid->currentIndex();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && at.isValid()) {
            const int columns = m_rows->columnCount();
            // Cells are numbered in reading order. With 6 columns, Enter at row 2, column 5 gives
            // 2*6+5+1 = 18, which moves to row 3, column 0. On the last cell the index equals
            // rowCount*columns, so the cursor stays put.
            const int next = at.row() * columns + at.column() + 1;
            if (next < m_rows->rowCount() * columns)
                DataGrid->setCurrentIndex(m_rows->index(next / columns, next % columns));
            // Enter is consumed even when the cursor cannot move, so it never reaches the grid's
            // own handling.
            return true;
        }
    }
    return TFrmPub_UntRightMain::eventFilter(watched, event);
}

} // namespace lumba::customer

#include "moc_UntCs_ComePhoneTx.cpp"
