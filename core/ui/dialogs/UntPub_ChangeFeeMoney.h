#pragma once

#include "core/ui/Pub_UntLogoForm.h"

class QPushButton;

namespace lumba {

class TMoneyEdit;

// "小费/发票/赠劵": the tip, invoice amount and gift vouchers of a settled
// bill (CY_CheckOut of CKSN), changed after settlement. Accepted when stored.
class TFrmPub_ChangeFeeMoney : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmPub_ChangeFeeMoney(AppContext &ctx, QWidget *parent = nullptr);

    QString CKSN;

    TMoneyEdit *EdtFeeMoney = nullptr;
    TMoneyEdit *EdtInvoiceMoney = nullptr;
    TMoneyEdit *EdtOutGiftsMoney = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnClose = nullptr;

    void btnOkClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_shown = false;
};

} // namespace lumba
