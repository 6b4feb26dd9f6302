#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/SupplierPayment.h"

class QDateEdit;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba {
class GridFooter;
}

namespace lumba::stock {

// What the store owes its suppliers ("应付款"): the overdue bills, the
// bills of a period, of every supplier or of one, and the supplier payment
// opened for the current bill's supplier.
class TFrmCW_Playment : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCW_Playment(AppContext &ctx, QWidget *parent = nullptr);

    // "rpt1" overdue bills, "rpt2" the bills of the period, else a
    // supplier's ProviderID.
    QString CurrentView = QStringLiteral("rpt1");

    QTreeWidget *TV = nullptr;
    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    QPushButton *btnPay = nullptr;    // 采购付款
    QPushButton *btnDetail = nullptr; // 单据明细
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    QTableView *grid = nullptr;
    GridFooter *gridFooter = nullptr;
    RowTableModel<PayableBill> &rows() { return *m_model; }

    // Reads the bills of CurrentView.
    void LoadView();
    void TVChange(QTreeWidgetItem *item);
    void btnPayClick();
    void btnDetailClick();
    void btnPrintClick();
    void btnExportClick();

protected:
    void firstShow() override;

private:
    RowTableModel<PayableBill> *m_model = nullptr;
};

} // namespace lumba::stock
