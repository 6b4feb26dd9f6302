/*
 * Builds the daily attendance window: a query panel with a date range and leaver and exception
 * ticks, a progress panel, and a grid of day rows whose exception days are drawn in red.
 * btnFindClick runs an AttendanceRun over the range with the bar, panel, tree and grid disabled,
 * updating the progress labels from a callback that pumps the event loop, then reloads the grid
 * through OpenDayReport. OpenDayReport builds a DayReportFilter from the same fields plus the
 * departments ticked in the tree. The rows are replaced only when that query succeeds. m_computing
 * is the flag shared by btnFindClick, closeEvent and reject that refuses a second run, closing and
 * rejecting while a run is in progress.
 */
#include "hr/ui/UntKQ_QryReportLog.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"
#include "hr/AttendanceRun.h"
#include "hr/ui/HrBillWidgets.h"
#include "hr/ui/UntKQ_BanCiQuery.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

// Passed to figureColumns as a plain function pointer, so the shared figure columns can reach the
// DayFigures inside a day row.
const DayFigures &dayFiguresOf(const DayReportRow &r)
{
    return r.figures;
}

// Column order: five identity columns, then the shared figure columns with the overtime column
// captioned "正常加班", then six punch columns alternating start and end for slots one to three.
QList<RowColumn<DayReportRow>> dayReportColumns()
{
    using R = const DayReportRow &;
    QList<RowColumn<DayReportRow>> columns = {{QStringLiteral("日期"), [](R r) -> Cell { return r.KqDate; }},
                                              {QStringLiteral("部门"), [](R r) -> Cell { return r.DepartmentName; }},
                                              {QStringLiteral("工号"), [](R r) -> Cell { return r.EmployeSN; }},
                                              {QStringLiteral("姓名"), [](R r) -> Cell { return r.EmployeName; }},
                                              {QStringLiteral("班次"), [](R r) -> Cell { return r.bc_nm; }}};
    columns << figureColumns<DayReportRow>(&dayFiguresOf, QStringLiteral("正常加班"));
    const QStringList ordinals = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    // ordinals holds three entries, so the bound must match it; for example k = 1 adds "上班时间二"
    // reading StartTime[1], then "下班时间二" reading EndTime[1].
    for (int k = 0; k < 3; ++k) {
        // k is captured by value, so each lambda keeps its own slot after the loop variable has
        // moved on.
        columns << RowColumn<DayReportRow>(QStringLiteral("上班时间") + ordinals[k],
                                           [k](R r) -> Cell { return r.figures.StartTime[k]; });
        columns << RowColumn<DayReportRow>(QStringLiteral("下班时间") + ordinals[k],
                                           [k](R r) -> Cell { return r.figures.EndTime[k]; });
    }
    return columns;
}

// Draws the cells of a row in the colour the window gives the row.
class DayRowDelegate : public QStyledItemDelegate
{
public:
    DayRowDelegate(const TFrmKQ_QryReportLog *window, QObject *parent) : QStyledItemDelegate(parent), m_window(window) {}

protected:
    // Both Text and HighlightedText are set, so a selected exception row keeps its red text; an
    // invalid colour leaves the default palette untouched.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The colour is asked per cell but depends only on the row, so every cell of a row is
        // drawn alike.
        const QColor colour = m_window->DataGridDrawColumnCell(index.row());
        if (colour.isValid()) {
            option->palette.setColor(QPalette::Text, colour);
            option->palette.setColor(QPalette::HighlightedText, colour);
        }
    }

private:
    // Only read, to ask the window for a row's colour.
    const TFrmKQ_QryReportLog *m_window;
};

} // namespace

TFrmKQ_QryReportLog::TFrmKQ_QryReportLog(AppContext &ctx, QWidget *parent)
    : AttendanceReportWindow(ctx, parent, QStringLiteral("TFrmKQ_QryReportLog"), QStringLiteral("考勤查询"))
{
    SpeedButton4 = lumba::insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton4"), QStringLiteral("打印"));
    SpeedButton2 = lumba::insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton2"), QStringLiteral("导出数据"));

    EdtStartDate = billDateEdit(Panel2, "EdtStartDate", true);
    EdtEndDate = billDateEdit(Panel2, "EdtEndDate", true);
    for (QDateEdit *e : {EdtStartDate, EdtEndDate})
        e->setMinimumHeight(32);
    panelGrid->addWidget(new QLabel(QStringLiteral("日期"), Panel2), 0, 0);
    panelGrid->addWidget(EdtStartDate, 0, 1);
    panelGrid->addWidget(new QLabel(QStringLiteral("至"), Panel2), 0, 2);
    panelGrid->addWidget(EdtEndDate, 0, 3);
    chkLeave = addPanelCheck("chkLeave", QStringLiteral("含离职"));
    chkChiDao = addPanelCheck("chkChiDao", QStringLiteral("迟到异常"));
    chkZaoTui = addPanelCheck("chkZaoTui", QStringLiteral("早退异常"));
    chkKuangGong = addPanelCheck("chkKuangGong", QStringLiteral("旷工异常"));

    pnlProgress = new QFrame(listArea);
    pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    pnlProgress->setFrameShape(QFrame::StyledPanel);
    auto *progress = new QGridLayout(pnlProgress);
    lblProgress = new QLabel(pnlProgress);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    animation = new QProgressBar(pnlProgress);
    animation->setObjectName(QStringLiteral("animation"));
    animation->setRange(0, 0); // moving while the run works
    animation->setTextVisible(false);
    lblTotal = new QLabel(pnlProgress);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblDone = new QLabel(pnlProgress);
    lblDone->setObjectName(QStringLiteral("lblDone"));
    progress->addWidget(lblProgress, 0, 0, 1, 2);
    progress->addWidget(animation, 1, 0, 1, 2);
    progress->addWidget(lblTotal, 2, 0);
    progress->addWidget(lblDone, 2, 1);
    // Stays hidden until the run's first progress callback for a day; btnFindClick hides it again
    // once the run returns.
    pnlProgress->hide();
    listLayout->addWidget(pnlProgress);

    // The key joins employee number and date with '/', so one employee's rows on different days
    // get different keys.
    m_model = new RowTableModel<DayReportRow>(dayReportColumns(), [](const DayReportRow &r) {
        return r.EmployeSN + QLatin1Char('/') + r.KqDate;
    }, this);
    DataGrid = makeReportGrid(listArea, QStringLiteral("DataGrid"), m_model);
    DataGrid->setColumnWidth(0, 100); // the whole date
    // The delegate is parented to the grid, so the grid's lifetime bounds it.
    DataGrid->setItemDelegate(new DayRowDelegate(this, DataGrid));
    DataGrid->setAlternatingRowColors(false);
    listLayout->addWidget(DataGrid, 1);

    connect(btnFind, &QPushButton::clicked, this, &TFrmKQ_QryReportLog::btnFindClick);
    connect(DataGrid, &QTableView::doubleClicked, this, &TFrmKQ_QryReportLog::DataGridDblClick);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmKQ_QryReportLog::SpeedButton4Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmKQ_QryReportLog::SpeedButton2Click);
}

void TFrmKQ_QryReportLog::FormShow()
{
    // The report first opens before the tree exists: nothing is ticked.
    OpenDayReport();
    // The dates become today only after the first query, so that query reads whatever the edits
    // held when they were built.
    buildTree();
    const QDate today = context().clock.now().date();
    EdtStartDate->setDate(today);
    EdtEndDate->setDate(today);
}

// An empty date text parses to an invalid QDate; unlike btnFindClick, this method does not stop on
// empty dates.
void TFrmKQ_QryReportLog::OpenDayReport()
{
    DayReportFilter f;
    f.from = QDate::fromString(dateOf(EdtStartDate), QStringLiteral("yyyy-MM-dd"));
    f.to = QDate::fromString(dateOf(EdtEndDate), QStringLiteral("yyyy-MM-dd"));
    f.employeSN = EdtEmployeSN->text();
    f.employeName = EdtEmployeName->text();
    f.withLeavers = chkLeave->isChecked();
    f.late = chkChiDao->isChecked();
    f.early = chkZaoTui->isChecked();
    f.absent = chkKuangGong->isChecked();
    f.departmentKeys = GetCheckedDeptList();
    // setRows runs only when screenResult yields rows, so a failed query leaves the previous rows
    // in the grid.
    if (const auto rows = screenResult(prompter(), QStringLiteral("查询失败!"),
                                       [&] { return AttendanceReports(db()).dayReport(f); }))
        m_model->setRows(*rows);
}

void TFrmKQ_QryReportLog::btnFindClick()
{
    // The progress callback calls processEvents, so a second click can arrive while a run is still
    // active; this return drops it.
    if (m_computing)
        return;
    const QString start = dateOf(EdtStartDate);
    const QString end = dateOf(EdtEndDate);
    // Both ends of the range are required before a run starts.
    if (start.isEmpty() || end.isEmpty()) {
        prompter().information(QStringLiteral("请选择日期!"));
        return;
    }
    AttendanceRunFilter f;
    f.from = QDate::fromString(start, QStringLiteral("yyyy-MM-dd"));
    f.to = QDate::fromString(end, QStringLiteral("yyyy-MM-dd"));
    f.employeSN = EdtEmployeSN->text();
    f.employeName = EdtEmployeName->text();
    f.departmentKeys = GetCheckedDeptList();

    // While the run works the window answers but takes no other command.
    m_computing = true;
    // The casts give the braced list a single element type, QWidget *, so the range-for can deduce
    // it.
    for (QWidget *w : {Panel1, static_cast<QWidget *>(Panel2), static_cast<QWidget *>(Tv), static_cast<QWidget *>(DataGrid)})
        w->setEnabled(false);
    AttendanceRun run(db(), context().session.hotelId());
    run.onProgress = [this](const QDate &day, int total, int done) {
        // The call with done == 0 starts a day: it writes that day into the caption, sets the
        // total and shows the panel. Later calls with done 1, 2 and so on only rewrite 已处理人数.
        if (done == 0) {
            lblProgress->setText(QStringLiteral("正在生成[") + day.toString(QStringLiteral("yyyy-MM-dd"))
                                 + QStringLiteral("]考勤报表,请稍等..."));
            lblTotal->setText(QStringLiteral("总人数:") + QString::number(total));
            pnlProgress->show();
        }
        lblDone->setText(QStringLiteral("已处理人数:") + QString::number(done));
        // Pumping events lets the labels and the busy bar repaint mid-run; user input is pumped
        // too, which is why the widgets are disabled and m_computing is checked.
        QCoreApplication::processEvents();
    };
    runScreenAction(prompter(), QStringLiteral("生成考勤报表失败!"), [&] { run.run(f); });
    pnlProgress->hide();
    for (QWidget *w : {Panel1, static_cast<QWidget *>(Panel2), static_cast<QWidget *>(Tv), static_cast<QWidget *>(DataGrid)})
        w->setEnabled(true);
    m_computing = false;
    // The grid is reloaded whatever the run's result, using the same dates and the ticked
    // departments.
    OpenDayReport();
    Panel2->hide();
}

// Returns an invalid QColor for an out-of-range row or a normal day; the delegate reads that as
// "keep the palette".
QColor TFrmKQ_QryReportLog::DataGridDrawColumnCell(int row) const
{
    if (!m_model->isRow(row) || !isExceptionDay(m_model->row(row).figures))
        return {};
    return QColor(Qt::red);
}

void TFrmKQ_QryReportLog::DataGridDblClick()
{
    const QModelIndex i = DataGrid->currentIndex();
    // A blank or whitespace-only shift number means the day has no shift, so nothing opens.
    if (!i.isValid() || !m_model->isRow(i.row()) || m_model->row(i.row()).bc_no.trimmed().isEmpty())
        return;
    // The dialog lives on the stack and is destroyed when ShowModal returns.
    TFrmKQ_BanCiQuery dialog(context(), this);
    dialog.BcNo = m_model->row(i.row()).bc_no;
    dialog.ShowModal();
}

void TFrmKQ_QryReportLog::SpeedButton4Click()
{
    previewGrid(context(), this, *m_model, {QStringLiteral("员工每日出勤报表")});
}

void TFrmKQ_QryReportLog::SpeedButton2Click()
{
    ExportGridToFile(m_model);
}

void TFrmKQ_QryReportLog::closeEvent(QCloseEvent *e)
{
    // The run's callback still writes to this window's labels, so closing is refused until
    // m_computing drops.
    if (m_computing) {
        e->ignore();
        return;
    }
    AttendanceReportWindow::closeEvent(e);
}

void TFrmKQ_QryReportLog::reject()
{
    // Dropped while computing, for the same reason as closeEvent.
    if (!m_computing)
        AttendanceReportWindow::reject();
}

} // namespace lumba::hr

#include "moc_UntKQ_QryReportLog.cpp"
