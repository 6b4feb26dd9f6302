#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "hr/StaffStructure.h"

class QChartView;
class QPieSeries;

namespace lumba::hr {

// The staff structure: three pie charts of every employee, by education,
// by employee type and by department.
class TFrmHR_Structure : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmHR_Structure(AppContext &ctx, QWidget *parent = nullptr);

    QChartView *chartEducation = nullptr;
    QChartView *chartEmployeType = nullptr;
    QChartView *chartDepartment = nullptr;
    // The pie of a chart.
    static QPieSeries *pieOf(QChartView *view);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QChartView *addChartPage(QWidget *page, const QString &title);
    void fillChart(QChartView *view, StaffGrouping grouping, double explode);

    bool m_shown = false;
};

} // namespace lumba::hr
