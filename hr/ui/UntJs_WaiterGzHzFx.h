#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "hr/MonthWages.h"


class QLineEdit;
class QPushButton;
class QTableView;

namespace lumba {

namespace hr {

// A line of the wage sheet's grid: the sheet's row at `at`, or the footer.
struct WageLine
{
    int at = -1;
    bool footer() const { return at < 0; }
};

// The wage sheet of a month as a read-only grid: 工号, 姓名 and one column
// per wage and formula item under its name; after 显示合计 a last row
// "合 计" with the column sums, in bold.
class WageSheetModel : public RowTableModel<WageLine>
{
public:
    enum FixedColumn { ColEmployeSN, ColEmployeName, FixedColumns };

    explicit WageSheetModel(QObject *parent = nullptr);

    void setSheet(WageSheet sheet);
    const WageSheet &sheet() const { return m_sheet; }
    void showFooter();
    bool hasFooter() const { return m_footer; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<Column> sheetColumns() const;

    WageSheet m_sheet;
    bool m_footer = false;
};

} // namespace hr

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
    void fitGrid();

    hr::WageSheetModel *m_model = nullptr;
    bool m_shown = false;
};

} // namespace lumba
