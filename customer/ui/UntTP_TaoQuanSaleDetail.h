#pragma once

#include "customer/CouponSale.h"
#include "customer/ui/SaleDialog.h"

class QLineEdit;

namespace lumba::customer {

// "套券销售": sells a number of coupons of one type, posting the money to
// the chosen cash account and the sale into the type's stock. Enter in
// the count fills in the amount (count times the type's price), which
// the operator may still change; "确定" posts it all at once. The coupon
// list opens it with "销售"; the posted record joins the list's sales
// grid (InOutQuery). Closing without "确定" posts nothing.
class TFrmTP_TaoQuanSaleDetail : public TicketSaleDialog
{
    Q_OBJECT
public:
    explicit TFrmTP_TaoQuanSaleDetail(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *EdtItemCounter = nullptr;
    QLineEdit *EdtMoney = nullptr;

    void EdtItemCounterKeyDown();
    void btnDelClick();

protected:
    void firstShow() override;
    QWidget *ownField(SaleField field) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    // The amount from the count; false after a refusal.
    bool takeAmount();

    QList<TicketType> m_types;
};

} // namespace lumba::customer
