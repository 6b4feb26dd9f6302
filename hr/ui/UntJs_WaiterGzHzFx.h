#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "hr/ui/WageSheetModel.h"


class QLineEdit;
class QPushButton;
class QTableView;

namespace lumba {


// The technicians' monthly wage sheet: shows, generates and recalculates
// the wage rows of the typed month, with footer sums, print and export.
class TFrmJs_WaiterGzHzFx : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmJs_WaiterGzHzFx(AppContext &ctx, QWidget *parent = nullptr);

    // 工资查询, 工资生成, 重新计算, 显示合计, 打印, 导出.
    void btnQueryClick();
    void btnCreateClick();
    void btnReCalcClick();
    void btnSumClick();
    void btnPrintClick();
    void btnExportClick();

    // The sheet of the typed month after the month check; false (after its
    // message) when the month is refused.
    bool OpenMonthWages();
    bool GenerateMonthWages();

    QLineEdit *EdtYear = nullptr;
    QLineEdit *EdtMonth = nullptr;
    QPushButton *btnQuery = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnReCalc = nullptr;
    QPushButton *btnSum = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    QTableView *gridWage = nullptr;
    hr::WageSheetModel *model() const { return m_model; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool monthTyped();

    hr::WageSheetModel *m_model = nullptr;
    bool m_shown = false;
};

} // namespace lumba
