/*
 * Queries time-clock punches by date range, number, name and ticked departments, and shows them
 * either in a grid with a count footer or as a report built from the same rows. The stacked widget
 * holds the grid at index 0 and the report at index 1; btnModeClick flips between them and enables
 * printing only on the report page. OpenPunchList fills the model and then calls prepareReport, so
 * the report is rebuilt from the grid's rows after each query, and FormShow, btnFindClick and
 * reopen all go through it.
 */
#include "hr/ui/UntKQ_HistoryLog.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/WindowFrame.h"
#include "core/reports/PrintRecord.h"
#include "core/ui/GridFooter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/ReportPreview.h"
#include "core/ui/reports/ReportTemplate.h"
#include "hr/ui/HrBillWidgets.h"

#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

QList<RowColumn<PunchListRow>> punchColumns()
{
    using R = const PunchListRow &;
    return {{QStringLiteral("姓名"), [](R r) -> Cell { return r.EmployeName; }},
            {QStringLiteral("部门名称"), [](R r) -> Cell { return r.DepartmentName; }},
            {QStringLiteral("刷卡时间"), [](R r) -> Cell { return r.SKDateTime; }},
            {QStringLiteral("设备名称"), [](R r) -> Cell { return r.MachineName; }},
            {QStringLiteral("IP地址"), [](R r) -> Cell { return r.IPAddress; }}};
}

} // namespace

TFrmKQ_HistoryLog::TFrmKQ_HistoryLog(AppContext &ctx, QWidget *parent)
    : AttendanceReportWindow(ctx, parent, QStringLiteral("TFrmKQ_HistoryLog"), QStringLiteral("刷卡记录查询"))
{
    // The three buttons are inserted ahead of BtnExit in Panel1. Printing starts disabled because
    // the grid page is shown first.
    btnMode = lumba::insertBarButton(Panel1, BtnExit, QStringLiteral("btnMode"), QStringLiteral("报表模式"));
    SpeedButton4 = lumba::insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton4"), QStringLiteral("打印"));
    SpeedButton2 = lumba::insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton2"), QStringLiteral("导出数据"));
    SpeedButton4->setEnabled(false);

    EdtStartDate = billDateEdit(Panel2, "EdtStartDate", true);
    EdtEndDate = billDateEdit(Panel2, "EdtEndDate", true);
    for (QDateEdit *e : {EdtStartDate, EdtEndDate})
        e->setMinimumHeight(32);
    panelGrid->addWidget(new QLabel(QStringLiteral("日期"), Panel2), 0, 0);
    panelGrid->addWidget(EdtStartDate, 0, 1);
    panelGrid->addWidget(new QLabel(QStringLiteral("至"), Panel2), 0, 2);
    panelGrid->addWidget(EdtEndDate, 0, 3);

    pages = new QStackedWidget(listArea);
    pages->setObjectName(QStringLiteral("pages"));
    // The grid page is added first and the report page second; reportShown and btnModeClick depend
    // on these indexes.
    auto *gridPage = new QWidget(pages);
    auto *gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    m_model = new RowTableModel<PunchListRow>(punchColumns(), {}, this);
    DataGrid = makeReportGrid(gridPage, QStringLiteral("DataGrid"), m_model);
    // The five columns fit the menu's docking panel.
    DataGrid->setColumnWidth(0, 130);
    DataGrid->setColumnWidth(1, 150);
    DataGrid->setColumnWidth(2, 150);
    DataGrid->setColumnWidth(3, 100);
    DataGrid->setColumnWidth(4, 110);
    footer = new GridFooter(DataGrid, gridPage, QStringLiteral("footer"));
    // Footer cell 0 holds the count label and cell 1 the count, as set in OpenPunchList; both are
    // left-aligned.
    footer->setAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    footer->setAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout->addWidget(DataGrid, 1);
    gridLayout->addWidget(footer);
    pages->addWidget(gridPage);
    auto *reportPage = new QWidget(pages);
    auto *reportLayout = new QVBoxLayout(reportPage);
    reportLayout->setContentsMargins(0, 0, 0, 0);
    m_preview = new ReportPreview(ctx, reportPage);
    reportLayout->addWidget(m_preview->area());
    pages->addWidget(reportPage);
    listLayout->addWidget(pages, 1);

    connect(btnFind, &QPushButton::clicked, this, &TFrmKQ_HistoryLog::btnFindClick);
    connect(btnMode, &QPushButton::clicked, this, &TFrmKQ_HistoryLog::btnModeClick);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmKQ_HistoryLog::SpeedButton4Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmKQ_HistoryLog::SpeedButton2Click);
}

QString TFrmKQ_HistoryLog::templateName()
{
    return QStringLiteral("KQ/员工签卡次数统计");
}

bool TFrmKQ_HistoryLog::reportShown() const
{
    return pages->currentIndex() == 1;
}

void TFrmKQ_HistoryLog::FormShow()
{
    buildTree();
    // Both ends of the range start at today's date from the context clock.
    const QDate today = context().clock.now().date();
    EdtStartDate->setDate(today);
    EdtEndDate->setDate(today);
    OpenPunchList();
}

void TFrmKQ_HistoryLog::OpenPunchList()
{
    PunchListFilter f;
    // A blank edit gives empty text, and so an invalid QDate in the filter.
    f.from = QDate::fromString(dateOf(EdtStartDate), QStringLiteral("yyyy-MM-dd"));
    f.to = QDate::fromString(dateOf(EdtEndDate), QStringLiteral("yyyy-MM-dd"));
    // The number is trimmed but the name is passed as typed.
    f.employeSN = EdtEmployeSN->text().trimmed();
    f.employeName = EdtEmployeName->text();
    f.departmentKeys = GetCheckedDeptList();
    // Only a successful query replaces the rows. On failure the old rows stay, and the footer and
    // report below are rebuilt from them.
    if (const auto rows = screenResult(prompter(), QStringLiteral("查询失败!"),
                                       [&] { return AttendanceReports(db()).punchList(f); }))
        m_model->setRows(*rows);
    footer->setTexts({QStringLiteral("刷卡次数:"), QString::number(m_model->rowCount())});
    prepareReport();
}

void TFrmKQ_HistoryLog::prepareReport()
{
    // Without the template file under the report folder the preview is cleared, so the report page
    // shows nothing.
    if (!QFile::exists(reportTemplateFile(reportFolder(), templateName()))) {
        m_preview->clear();
        return;
    }
    ReportData data;
    data.templateName = templateName();
    data.headName = QStringLiteral("刷卡记录报表");
    // Each grid row becomes one record of the head data set, with its five fields under their
    // field names.
    for (const PunchListRow &r : m_model->rows())
        data.head << PrintRecord()
                         .text(QStringLiteral("DepartmentName"), r.DepartmentName)
                         .text(QStringLiteral("EmployeName"), r.EmployeName)
                         .text(QStringLiteral("SKDateTime"), r.SKDateTime)
                         .text(QStringLiteral("MachineName"), r.MachineName)
                         .text(QStringLiteral("IPAddress"), r.IPAddress);
    m_preview->show(data);
}

void TFrmKQ_HistoryLog::btnFindClick()
{
    OpenPunchList();
    // The filter panel is hidden after a search.
    Panel2->hide();
}

void TFrmKQ_HistoryLog::btnModeClick()
{
    if (!reportShown()) {
        pages->setCurrentIndex(1);
        // The mode text and the print button follow the page: print is enabled only while the
        // report page is current.
        btnMode->setText(QStringLiteral("报表模式"));
        SpeedButton4->setEnabled(true);
    } else {
        pages->setCurrentIndex(0);
        btnMode->setText(QStringLiteral("表格模式"));
        SpeedButton4->setEnabled(false);
    }
}

void TFrmKQ_HistoryLog::SpeedButton4Click()
{
    m_preview->print(this, QStringLiteral("刷卡记录查询"));
}

void TFrmKQ_HistoryLog::SpeedButton2Click()
{
    // Export works from the grid model in either mode.
    ExportGridToFile(m_model);
}

} // namespace lumba::hr

#include "moc_UntKQ_HistoryLog.cpp"
