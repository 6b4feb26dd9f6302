#pragma once

#include "hr/AttendanceReports.h"
#include "hr/ui/AttendanceReportWindow.h"

class QDateEdit;

namespace lumba::hr {

// The monthly attendance ("考勤汇总"): the day rows of the ticked
// departments summed per month, department and employee; a double click
// shows the employee's days of that month.
class TFrmKQ_HuiZongReport : public AttendanceReportWindow
{
    Q_OBJECT
public:
    explicit TFrmKQ_HuiZongReport(AppContext &ctx, QWidget *parent = nullptr);

    QPushButton *SpeedButton4 = nullptr; // "打印"
    QPushButton *SpeedButton2 = nullptr; // "导出数据"
    QDateEdit *EdtStartMonth = nullptr;
    QDateEdit *EdtEndMonth = nullptr;
    QCheckBox *chkLeave = nullptr; // "含离职"
    QTableView *DataGrid = nullptr;
    RowTableModel<MonthSummaryRow> *model() const { return m_model; }

    void OpenSummary();
    void FormShow();
    void btnFindClick();
    // Opens the day rows of the current row's month and employee.
    void ShowMonthDetail();
    void DataGridDblClick() { ShowMonthDetail(); }
    void SpeedButton4Click();
    void SpeedButton2Click();

protected:
    void firstShow() override { FormShow(); }
    void reopen() override { OpenSummary(); }

private:
    RowTableModel<MonthSummaryRow> *m_model = nullptr;
};

} // namespace lumba::hr
