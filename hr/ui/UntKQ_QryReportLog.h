#pragma once

#include "hr/AttendanceReports.h"
#include "hr/ui/AttendanceReportWindow.h"

class QCloseEvent;
class QDateEdit;
class QLabel;
class QProgressBar;

namespace lumba::hr {

// The daily attendance ("考勤查询"): "确定" in the query panel computes the
// chosen employees' days of the chosen range, then the report lists the
// day rows of the ticked departments; a late, early or absent day is drawn
// in red; a double click on a day with a shift shows the shift.
class TFrmKQ_QryReportLog : public AttendanceReportWindow
{
    Q_OBJECT
public:
    explicit TFrmKQ_QryReportLog(AppContext &ctx, QWidget *parent = nullptr);

    QPushButton *SpeedButton4 = nullptr; // "打印"
    QPushButton *SpeedButton2 = nullptr; // "导出数据"
    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QCheckBox *chkLeave = nullptr;  // "含离职"
    QCheckBox *chkChiDao = nullptr; // "迟到异常"
    QCheckBox *chkZaoTui = nullptr; // "早退异常"
    QCheckBox *chkKuangGong = nullptr; // "旷工异常"
    QTableView *DataGrid = nullptr;
    QFrame *pnlProgress = nullptr;
    QLabel *lblProgress = nullptr; // "正在生成[yyyy-MM-dd]考勤报表,请稍等..."
    QProgressBar *animation = nullptr;
    QLabel *lblTotal = nullptr; // "总人数:"
    QLabel *lblDone = nullptr;  // "已处理人数:"
    RowTableModel<DayReportRow> *model() const { return m_model; }

    void OpenDayReport();
    void FormShow();
    void btnFindClick();
    void DataGridDblClick();
    void SpeedButton4Click();
    void SpeedButton2Click();
    // The colour a row is drawn in: red for a late, early or absent day.
    QColor DataGridDrawColumnCell(int row) const;

protected:
    void firstShow() override { FormShow(); }
    void reopen() override { OpenDayReport(); }
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    RowTableModel<DayReportRow> *m_model = nullptr;
    bool m_computing = false;
};

} // namespace lumba::hr
