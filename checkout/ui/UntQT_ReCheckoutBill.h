#pragma once

#include "checkout/SettledBill.h"
#include "checkout/ui/ControlReportWindow.h"

#include <memory>

class QTableView;

namespace lumba {

class GridFooter;

// "重结帐监控": the bills of a business day settled more than once, with
// their sums, and below the re-settlement log of the current bill.
class TFrmQT_ReCheckoutBill : public ControlReportWindow
{
    Q_OBJECT
public:
    explicit TFrmQT_ReCheckoutBill(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmQT_ReCheckoutBill() override;

    QTableView *DataGrid = nullptr;
    GridFooter *DataGridFooter = nullptr;
    QTableView *LogGrid = nullptr;

    RowTableModel<checkout::CheckoutHeader> *bills() const { return m_bills.get(); }
    RowTableModel<checkout::ReCheckoutLogRow> *log() const { return m_log.get(); }
    TitleSortedGrid *sorter() const { return m_sorter; }

    // The log of the current bill, read again.
    void DataGridAfterScroll();

protected:
    void load(const QString &day) override;
    void clear() override;
    const QAbstractItemModel *printedGrid() const override;
    QString printedName() const override { return QStringLiteral("重结帐帐单"); }

private:
    void showFooter();

    std::unique_ptr<RowTableModel<checkout::CheckoutHeader>> m_bills;
    std::unique_ptr<RowTableModel<checkout::ReCheckoutLogRow>> m_log;
    TitleSortedGrid *m_sorter = nullptr;
    QString m_shownBill; // the bill whose log is shown
};

} // namespace lumba
