#pragma once

#include "customer/TicketSale.h"
#include "customer/ui/SaleDialog.h"

class QLineEdit;

namespace lumba::customer {

// "套票销售": sells a range of registered tickets of one type or takes a
// sold range back, posting the money to the chosen cash account. The
// totals count the tickets and their price first; "销售确定" and "退票确定"
// post the record, the account, its journal and the tickets at once. The
// ticket list opens it with "销售"; the posted record joins the list's
// sales grid (InOutQuery). Closing without a confirm posts nothing.
class TFrmTP_TaoPiaoSaleDetail : public TicketSaleDialog
{
    Q_OBJECT
public:
    explicit TFrmTP_TaoPiaoSaleDetail(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *EdtStartCode = nullptr;
    QLineEdit *EdtEndCode = nullptr;
    QLineEdit *EdtCount = nullptr;
    QLineEdit *EdtMoney = nullptr;
    QPushButton *btnWriteToCard = nullptr;
    QPushButton *btnTuiPiaoHeJi = nullptr;
    QPushButton *btnTuiPiao = nullptr;

    void btnWriteToCardClick();
    void btnTuiPiaoHeJiClick();
    void btnDelClick();
    void btnTuiPiaoClick();
    // Enter in the start number goes on to the end number; in the end
    // number, to the amount.
    void EdtStartCodeKeyDown();
    void EdtEndCodeKeyDown();

protected:
    void firstShow() override;
    QWidget *ownField(SaleField field) const override;

private:
    void FormShow();
    TicketRange range() const;
    void takeTotal(bool refund);
    void confirm(bool refund);
};

} // namespace lumba::customer
