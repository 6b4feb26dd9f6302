#pragma once

#include "hr/AttendanceReports.h"
#include "hr/ui/AttendanceReportWindow.h"

class QDateEdit;
class QStackedWidget;

namespace lumba {
class GridFooter;
class ReportPreview;
}

namespace lumba::hr {

// The punch query ("刷卡记录查询"): the time-clock punches of the ticked
// departments with employee, department and terminal, as a grid with the
// count below it or as the report of the template
// ReportFile/KQ/员工签卡次数统计.mustache (data set "刷卡记录报表").
class TFrmKQ_HistoryLog : public AttendanceReportWindow
{
    Q_OBJECT
public:
    explicit TFrmKQ_HistoryLog(AppContext &ctx, QWidget *parent = nullptr);

    QPushButton *btnMode = nullptr;      // "报表模式" / "表格模式"
    QPushButton *SpeedButton4 = nullptr; // "打印": the report, from the report mode
    QPushButton *SpeedButton2 = nullptr; // "导出数据"
    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QStackedWidget *pages = nullptr; // the grid, or the report
    QTableView *DataGrid = nullptr;
    GridFooter *footer = nullptr;
    ReportPreview *preview() const { return m_preview; }
    RowTableModel<PunchListRow> *model() const { return m_model; }
    bool reportShown() const;

    // The report's template, relative to the report folder.
    static QString templateName();

    void OpenPunchList();
    void FormShow();
    void btnFindClick();
    void btnModeClick();
    void SpeedButton4Click();
    void SpeedButton2Click();

protected:
    void firstShow() override { FormShow(); }
    void reopen() override { OpenPunchList(); }

private:
    // Prepares the report of the rows; a missing template leaves it empty.
    void prepareReport();

    RowTableModel<PunchListRow> *m_model = nullptr;
    ReportPreview *m_preview = nullptr;
};

} // namespace lumba::hr
