#pragma once

#include "core/ui/Pub_UntLogoForm.h"

class QPushButton;
class QTabWidget;
class QWidget;

namespace lumba {

class Dataset;
class RowDataset;

// Base window of the editors that show a bill header with its lines: the
// stock bills and the set-item editor. A top bar with delete, save and exit
// (only exit acts here), a page control, the operator's pop-up skin, and
// the services on the stock bill tables.
class TFrmPub_UntDoubleTable : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmPub_UntDoubleTable(AppContext &ctx, QWidget *parent = nullptr);

    QWidget *Panel1 = nullptr;
    QPushButton *btnDel = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    bool skinned() const { return m_skinned; }

    // Every line of the bill gets the store key, isTransfer and isBackup 'n'.
    void SetBillDetailHotel(const QString &billId, const QString &hotelId);
    // True when every line fits the warehouse stock; otherwise lists the
    // lines that do not in an information box and returns false.
    bool CheckBillStock(const QString &warehouseId, const QString &billId);
    // Recomputes and posts the header's totals; returns the new SumMoney.
    Money SumBillTotals(RowDataset &header, Dataset *lines);

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_skinned = false;
};

} // namespace lumba
