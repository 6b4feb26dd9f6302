#pragma once

#include "hr/AttendanceReports.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"

class QTableView;

namespace lumba {
class GridFooter;
}

namespace lumba::hr {

// One employee's day rows of one month ("考勤明细"), with the sums of every
// column in the footer. The caller sets the month and the employee.
class TFrmKQ_ReportLogQuery : public TFrmPub_UntQryWin
{
    Q_OBJECT
public:
    explicit TFrmKQ_ReportLogQuery(AppContext &ctx, QWidget *parent = nullptr);

    QString Yymm; // "yyyy-MM"
    QString EmployeSN;
    QTableView *DataGrid = nullptr;
    GridFooter *footer = nullptr;
    RowTableModel<DayReportRow> *model() const { return m_model; }

protected:
    void firstShow() override;

private:
    RowTableModel<DayReportRow> *m_model = nullptr;
};

} // namespace lumba::hr
