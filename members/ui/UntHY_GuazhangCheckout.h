#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "members/CardRecharge.h"
#include "members/OnAccountCollection.h"

#include <QSet>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace lumba::members {

// A charge as the settlement list shows it, with its tick: the ticks live
// in the dialog, not in the shared log rows.
struct GuazhangChargeLine
{
    OpenCharge charge;
    bool chosen = false;
};

// The settlement of one on-account client: the receivables screen sets
// WldwID and UnitName and shows it modally. The cashier ticks the charges
// to settle, enters the amount received, and "收款" settles them oldest
// first, keeps any surplus as the client's prepayment, logs the collection
// and books it into the account "GuaZhang", all in one commit over both
// databases; the dialog then closes. "印单" prints the collection voucher
// from the values shown.
class TFrmHY_GuazhangCheckout : public TFrmPub_UntPopWin
{
    Q_OBJECT
    // An opener that has only the class name sets the inputs as properties.
    Q_PROPERTY(QString WldwID MEMBER WldwID)
    Q_PROPERTY(QString UnitName MEMBER UnitName)
public:
    explicit TFrmHY_GuazhangCheckout(AppContext &ctx, QWidget *parent = nullptr);

    // In: the client's key and name.
    QString WldwID;
    QString UnitName;

    enum class ChargeColumn { Choice, CKSN, CardValue, Paid, Open, CheckoutDate, Operator };

    QLabel *lblCaption = nullptr;
    QLabel *lblNote = nullptr;
    QLineEdit *EdtDanShou = nullptr;  // 单收金额
    QLineEdit *EdtYuShou = nullptr;   // 预收款
    QLineEdit *EdtYingShou = nullptr; // 应收金额
    QLineEdit *EdtShiShou = nullptr;  // 今实收金额
    QComboBox *dbCheckoutType = nullptr;
    QLineEdit *dbkuID = nullptr;
    QPushButton *btnKeMu = nullptr;
    QLineEdit *dbzhaiyaoID = nullptr;
    QPushButton *btnZhaiYao = nullptr;
    QLineEdit *dbcwDate = nullptr;
    QLineEdit *dbcwBillID = nullptr;
    QLineEdit *EdtAccount = nullptr; // the account the money goes into
    QTableView *dbgGuaZhang = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnHeJi = nullptr;

    // Reads the open charges again, keeping the ticks, and shows the chosen
    // total and the receivable (a tick alone changes neither until then);
    // false when the reading failed (said).
    bool LoadOpenBills();
    void BtnSaveClick();
    void btnPrintClick();
    void btnKeMuClick();
    void btnZhaiYaoClick();
    void BtnExitClick();
    // The voucher on the default printer; the PDF file's path when printed
    // to the PDF folder.
    QString PrintCollectionSlip();

    RowTableModel<GuazhangChargeLine> *charges() const { return m_charges; }
    const CollectionTotals &totals() const { return m_totals; }
    const CollectionPosted &posted() const { return m_posted; }

protected:
    void firstShow() override;

private:
    void FormShow();
    void showTotals();

    RowTableModel<GuazhangChargeLine> *m_charges = nullptr;
    QList<RechargePaymentType> m_paymentTypes;
    CardLogEntry m_entry;
    Money m_prepayment;
    CollectionTotals m_totals;
    CollectionPosted m_posted;
};

} // namespace lumba::members
