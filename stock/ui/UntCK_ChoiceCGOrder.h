#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "stock/StockBillEditor.h"

class QPushButton;
class QTableView;

namespace lumba::stock {

// The order chooser ("选择采购订单"): the open purchase orders of every store
// and supplier. OrderBillID is the chosen order's number, empty when
// nothing was chosen (Esc, or an empty list).
class TFrmCK_ChoiceCGOrder : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCK_ChoiceCGOrder(AppContext &ctx, QWidget *parent = nullptr);

    QString OrderBillID;

    QTableView *grid = nullptr;
    QPushButton *btnOK = nullptr;    // Enter 确定
    QPushButton *btnClose = nullptr; // Esc 关闭
    const RowTableModel<OpenOrderRow> &rows() const { return *m_model; }

    void btnOKClick();
    void btnCloseClick();

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RowTableModel<OpenOrderRow> *m_model = nullptr;
};

} // namespace lumba::stock
