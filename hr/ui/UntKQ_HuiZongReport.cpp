/*
 * Builds the monthly attendance summary window: a month range, the employee fields, a leavers box
 * and the ticked departments become a MonthSummaryFilter, and its result rows fill a RowTableModel
 * shown in DataGrid. The columns are four identity columns followed by figure columns read from
 * each row's sums. On first show the summary is read before the department tree is built, so that
 * first query carries no ticked departments; later reopens and the find button read it again. A
 * double click hands the current row's month and employee number to the day-log dialog, and print
 * and export work from the same model.
 */
#include "hr/ui/UntKQ_HuiZongReport.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"
#include "hr/ui/RosterWidgets.h"
#include "hr/ui/UntKQ_ReportLogQuery.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

// Accessor handed to figureColumns so the shared figure columns can read the sums of a summary
// row.
const DayFigures &monthSumsOf(const MonthSummaryRow &r)
{
    return r.sums;
}

QList<RowColumn<MonthSummaryRow>> summaryColumns()
{
    using R = const MonthSummaryRow &;
    QList<RowColumn<MonthSummaryRow>> columns = {{QStringLiteral("月份"), [](R r) -> Cell { return r.yymm; }},
                                                 {QStringLiteral("部门"), [](R r) -> Cell { return r.DepartmentName; }},
                                                 {QStringLiteral("工号"), [](R r) -> Cell { return r.EmployeSN; }},
                                                 {QStringLiteral("姓名"), [](R r) -> Cell { return r.EmployeName; }}};
    // The figure columns follow the four identity columns; the label is passed to figureColumns as
    // it stands.
    return columns << figureColumns<MonthSummaryRow>(&monthSumsOf, QStringLiteral("正常加班"));
}

} // namespace

TFrmKQ_HuiZongReport::TFrmKQ_HuiZongReport(AppContext &ctx, QWidget *parent)
    : AttendanceReportWindow(ctx, parent, QStringLiteral("TFrmKQ_HuiZongReport"), QStringLiteral("考勤汇总"))
{
    SpeedButton4 = lumba::insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton4"), QStringLiteral("打印"));
    SpeedButton2 = lumba::insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton2"), QStringLiteral("导出数据"));

    // Both month pickers start on the date the clock gives, not the system clock directly.
    const QDate today = ctx.clock.now().date();
    EdtStartMonth = makeMonthPicker(Panel2, QStringLiteral("EdtStartMonth"), today);
    EdtEndMonth = makeMonthPicker(Panel2, QStringLiteral("EdtEndMonth"), today);
    panelGrid->addWidget(new QLabel(QStringLiteral("月份"), Panel2), 0, 0);
    panelGrid->addWidget(EdtStartMonth, 0, 1);
    panelGrid->addWidget(new QLabel(QStringLiteral("至"), Panel2), 0, 2);
    panelGrid->addWidget(EdtEndMonth, 0, 3);
    chkLeave = addPanelCheck("chkLeave", QStringLiteral("含离职"));

    // Row key is month, department number and employee number joined by '/', so an employee listed
    // under two departments in the range gets two distinct keys.
    m_model = new RowTableModel<MonthSummaryRow>(summaryColumns(), [](const MonthSummaryRow &r) {
        return r.yymm + QLatin1Char('/') + r.DepartmentSN + QLatin1Char('/') + r.EmployeSN;
    }, this);
    DataGrid = makeReportGrid(listArea, QStringLiteral("DataGrid"), m_model);
    listLayout->addWidget(DataGrid, 1);

    connect(btnFind, &QPushButton::clicked, this, &TFrmKQ_HuiZongReport::btnFindClick);
    connect(DataGrid, &QTableView::doubleClicked, this, &TFrmKQ_HuiZongReport::DataGridDblClick);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmKQ_HuiZongReport::SpeedButton4Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmKQ_HuiZongReport::SpeedButton2Click);
}

void TFrmKQ_HuiZongReport::FormShow()
{
    // The summary first opens before the tree exists: nothing is ticked.
    OpenSummary();
    buildTree();
}

void TFrmKQ_HuiZongReport::OpenSummary()
{
    MonthSummaryFilter f;
    f.fromMonth = monthText(EdtStartMonth);
    f.toMonth = monthText(EdtEndMonth);
    f.employeSN = EdtEmployeSN->text();
    f.employeName = EdtEmployeName->text();
    f.withLeavers = chkLeave->isChecked();
    f.departmentKeys = GetCheckedDeptList();
    // When screenResult yields no value, setRows is not called and the grid keeps the rows it
    // already had.
    if (const auto rows = screenResult(prompter(), QStringLiteral("查询失败!"),
                                       [&] { return AttendanceReports(db()).monthSummary(f); }))
        m_model->setRows(*rows);
}

// The panel is hidden after the query whatever its outcome.
void TFrmKQ_HuiZongReport::btnFindClick()
{
    OpenSummary();
    Panel2->hide();
}

void TFrmKQ_HuiZongReport::ShowMonthDetail()
{
    const QModelIndex i = DataGrid->currentIndex();
    // An invalid index, or one the model no longer holds after a reload, ends here without a
    // dialog.
    if (!i.isValid() || !m_model->isRow(i.row()))
        return;
    TFrmKQ_ReportLogQuery dialog(context(), this);
    dialog.Yymm = m_model->row(i.row()).yymm;
    dialog.EmployeSN = m_model->row(i.row()).EmployeSN;
    dialog.ShowModal();
}

void TFrmKQ_HuiZongReport::SpeedButton4Click()
{
    // Previews the whole model, not the view, under the title given.
    previewGrid(context(), this, *m_model, {QStringLiteral("员工基本信息表")});
}

void TFrmKQ_HuiZongReport::SpeedButton2Click()
{
    // Exports the model's rows through the shared export helper.
    ExportGridToFile(m_model);
}

} // namespace lumba::hr

#include "moc_UntKQ_HuiZongReport.cpp"
