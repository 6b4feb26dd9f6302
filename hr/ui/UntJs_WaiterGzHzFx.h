#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "hr/MonthWages.h"

#include <QAbstractTableModel>

class QLineEdit;
class QPushButton;
class QTableView;

namespace lumba {

namespace hr {

// The wage sheet of a month as a read-only grid: 工号, 姓名 and one column
// per wage and formula item under its name; after 显示合计 a last row
// "合 计" with the column sums.
class WageSheetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setSheet(WageSheet sheet);
    const WageSheet &sheet() const { return m_sheet; }
    void showFooter();
    bool hasFooter() const { return m_footer; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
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
