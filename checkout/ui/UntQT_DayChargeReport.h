#pragma once

#include "checkout/ui/TakingsReportWindow.h"

class QButtonGroup;
class QDateEdit;
class QPushButton;

namespace lumba {

// The day's takings by cashier shift ("营业日报表"): the business date's
// report when the window shows, another day on search; printed from the
// preview, exported as a document.
class TFrmQT_DayChargeReport : public ShiftTakingsWindow
{
    Q_OBJECT
public:
    explicit TFrmQT_DayChargeReport(AppContext &ctx, QWidget *parent = nullptr);

    QDateEdit *EdtOpenDate = nullptr;
    QButtonGroup *EdtRptIndex = nullptr;
    QPushButton *SBtnSearch = nullptr;

    void FormShow();
    void SBtnSearchClick();
    bool BuildReport(const QString &date);

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_shown = false;
};

} // namespace lumba
