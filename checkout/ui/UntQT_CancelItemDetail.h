#pragma once

#include "checkout/ui/ControlReportWindow.h"
#include "frontdesk/HandRow.h"
#include "orders/OrderLine.h"

#include <memory>

class QGroupBox;
class QTableView;
class QWidget;

namespace lumba {

class GridFooter;

// "取消监控表": on the page "项目取消" the lines cancelled on a business day
// with the quantity's sum (printed as "<day>取消明细表" and exported); on
// the page "开单取消" the hands cancelled that day and, below, the lines of
// the current hand's bill in a box captioned with its room or bed.
class TFrmQT_CancelItemDetail : public ControlReportWindow
{
    Q_OBJECT
public:
    explicit TFrmQT_CancelItemDetail(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmQT_CancelItemDetail() override;

    QTableView *DataGrid = nullptr;
    GridFooter *DataGridFooter = nullptr;
    QWidget *TabSheet2 = nullptr;
    QTableView *HandGrid = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QTableView *ItemGrid = nullptr;

    RowTableModel<orders::OrderLine> *lines() const { return m_lines.get(); }
    RowTableModel<frontdesk::Hand> *hands() const { return m_hands.get(); }
    RowTableModel<orders::OrderLine> *handLines() const { return m_handLines.get(); }
    TitleSortedGrid *sorter() const { return m_sorter; }

    // The lines of the current hand's bill, read again.
    void HandGridAfterScroll();

protected:
    void load(const QString &day) override;
    void clear() override;
    const QAbstractItemModel *printedGrid() const override;
    QString printedName() const override { return QStringLiteral("取消明细表"); }

private:
    const frontdesk::Hand *currentHand() const;

    std::unique_ptr<RowTableModel<orders::OrderLine>> m_lines;
    std::unique_ptr<RowTableModel<frontdesk::Hand>> m_hands;
    std::unique_ptr<RowTableModel<orders::OrderLine>> m_handLines;
    TitleSortedGrid *m_sorter = nullptr;
    QString m_shownHand; // the hand whose lines are shown
};

} // namespace lumba
