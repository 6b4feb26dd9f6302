#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/SupplierPayment.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace lumba::stock {

// The supplier payment ("采购付款"): the supplier's open bills with their
// payment selection, the totals, and one amount paid from the purchase
// account over the selected bills, its voucher.
class TFrmCW_CsCheckout : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmCW_CsCheckout(AppContext &ctx, QWidget *parent = nullptr);

    // In: the supplier. Out: "y" after a payment, else empty.
    QString ProviderID;
    QString ProviderName;
    QString PaidFlag;

    QPushButton *btnPay = nullptr;    // 付款确定
    QPushButton *btnPrint = nullptr;  // 印单
    QPushButton *btnTotals = nullptr; // 合计应付
    QLineEdit *EdtBillID = nullptr;
    QLineEdit *EdtCreateDate = nullptr;
    QLineEdit *EdtProvider = nullptr;
    QLineEdit *EdtAccount = nullptr; // the account the payment is taken from
    QComboBox *cbCheckType = nullptr;
    QLineEdit *EdtKeMu = nullptr;
    QPushButton *btnKeMu = nullptr;
    QLineEdit *EdtZhaiYao = nullptr;
    QPushButton *btnZhaiYao = nullptr;
    QLineEdit *EdtOpenMoney = nullptr;    // 单付金额
    QLineEdit *EdtPrepayment = nullptr;   // 预付款＋退货转余额款
    QLineEdit *EdtPayable = nullptr;      // 应付金额
    QLineEdit *EdtPaid = nullptr;         // 今支付金额
    QTableView *grid = nullptr;
    RowTableModel<PayableBill> &bills() { return *m_model; }

    // "合计应付": the open bills read again and the three amounts; an
    // amount typed against other figures is cleared.
    void btnTotalsClick();
    void btnPayClick();
    // The voucher on the default printer; the PDF's path when printing
    // goes to files.
    QString btnPrintClick();
    void btnKeMuClick();
    void btnZhaiYaoClick();

protected:
    void firstShow() override;

private:
    void showTotals(const PaymentTotals &t);
    // Reads the open bills and the prepayment again and shows them; true
    // when the figures differ from those shown before.
    bool readBills();
    // 今支付金额 back to 0, to be typed again.
    void clearPaid();
    // The figures changed under the amount: shown as they are now, the
    // amount cleared, and the cashier told why the payment was refused.
    void refusePaidMeanwhile();
    void selectBill(PayableBill &bill, bool selected);
    RowTableModel<PayableBill> *m_model = nullptr;
    PaymentTotals m_totals;
    QString m_keMuId, m_keMuName = kPurchasePaymentType;
    QString m_zhaiYaoId, m_zhaiYaoName;
};

} // namespace lumba::stock
