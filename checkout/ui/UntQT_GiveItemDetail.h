#pragma once

#include "checkout/ui/ControlReportWindow.h"
#include "orders/OrderLine.h"

#include <memory>

class QTableView;

namespace lumba {

class GridFooter;

// "赠送监控表": the lines given free on a business day, with the quantity's
// sum; printed as "<day>赠送项目明细表" and exported.
class TFrmQT_GiveItemDetail : public ControlReportWindow
{
    Q_OBJECT
public:
    explicit TFrmQT_GiveItemDetail(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmQT_GiveItemDetail() override;

    QTableView *DataGrid = nullptr;
    GridFooter *DataGridFooter = nullptr;
    RowTableModel<orders::OrderLine> *lines() const { return m_lines.get(); }
    TitleSortedGrid *sorter() const { return m_sorter; }

protected:
    void load(const QString &day) override;
    void clear() override;
    const QAbstractItemModel *printedGrid() const override;
    QString printedName() const override { return QStringLiteral("赠送项目明细表"); }

private:
    void showFooter();

    std::unique_ptr<RowTableModel<orders::OrderLine>> m_lines;
    TitleSortedGrid *m_sorter = nullptr;
};

} // namespace lumba
