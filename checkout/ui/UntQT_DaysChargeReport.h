#pragma once

#include "checkout/ui/TakingsReportWindow.h"

class QButtonGroup;
class QDateEdit;
class QPushButton;

namespace lumba {

// The takings by cashier shift over a range of business dates
// ("营业额日分析"): today's when the window shows.
class TFrmQT_DaysChargeReport : public ShiftTakingsWindow
{
    Q_OBJECT
public:
    explicit TFrmQT_DaysChargeReport(AppContext &ctx, QWidget *parent = nullptr);

    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QButtonGroup *EdtRptIndex = nullptr;
    QPushButton *SBtnSearch = nullptr;
    QPushButton *btnExport = nullptr;

    void FormShow();
    void SBtnSearchClick();
    // The range of the two pickers; an end before the start selects nothing.
    bool BuildReport();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_shown = false;
};

} // namespace lumba
