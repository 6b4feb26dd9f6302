#pragma once

#include "checkout/ui/TakingsReportWindow.h"

class QDateEdit;
class QPushButton;

namespace lumba {

// Day by day over a range ("营业对比分析"): hands, guests, bills, takings
// and averages per business date; today's when the window shows. Exported
// as an Excel sheet, opened once written.
class TFrmQT_DayChargeCompare : public TakingsReportWindow
{
    Q_OBJECT
public:
    explicit TFrmQT_DayChargeCompare(AppContext &ctx, QWidget *parent = nullptr);

    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QPushButton *btnFind = nullptr;

    void FormShow();
    void btnFindClick();
    // Builds the pickers' range and shows it; an end before the start shows no rows.
    bool BuildCompareTable();

    const QList<checkout::DayCompareRow> &rows() const { return m_rows; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    QList<checkout::DayCompareRow> m_rows;
    bool m_shown = false;
};

} // namespace lumba
