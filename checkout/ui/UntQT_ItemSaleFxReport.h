#pragma once

#include "checkout/ItemSalesReports.h"
#include "checkout/ui/TakingsReportWindow.h"

class QButtonGroup;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace lumba {

// The items sold over business dates ("项目销售明细"), by item category or
// by accounting subject, for every station or one; today's when the window
// shows. Printed from the preview, exported as a document.
class TFrmQT_ItemSaleFxReport : public TakingsReportWindow
{
    Q_OBJECT
public:
    explicit TFrmQT_ItemSaleFxReport(AppContext &ctx, QWidget *parent = nullptr);

    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QButtonGroup *EdtCheckMode = nullptr;
    QLineEdit *EdtPosName = nullptr;
    QPushButton *btnFind = nullptr;

    void FormShow();
    void btnFindClick();
    // Reads the items of the inputs and shows them; false when nothing
    // could be read.
    bool BuildReport();

    const QList<checkout::ItemSalesRow> &rows() const { return m_rows; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    QList<checkout::ItemSalesRow> m_rows;
    bool m_shown = false;
};

} // namespace lumba
