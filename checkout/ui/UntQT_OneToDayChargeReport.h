#pragma once

#include "checkout/ui/TakingsReportWindow.h"

class QButtonGroup;
class QDateEdit;
class QPushButton;

namespace lumba {

// One business day with its month to date ("营业汇总分析"): today's when
// the window shows.
class TFrmQT_OneToDayChargeReport : public TakingsReportWindow
{
    Q_OBJECT
public:
    explicit TFrmQT_OneToDayChargeReport(AppContext &ctx, QWidget *parent = nullptr);

    QDateEdit *EdtCheckDate = nullptr;
    QButtonGroup *EdtCheckMode = nullptr;
    QPushButton *btnFind = nullptr;

    void FormShow();
    void btnFindClick();
    bool BuildReport();

    const checkout::DayMonthTakings &takings() const { return m_takings; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    checkout::DayMonthTakings m_takings;
    bool m_shown = false;
};

} // namespace lumba
