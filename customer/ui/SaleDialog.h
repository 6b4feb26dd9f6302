#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/SalePosting.h"
#include "customer/TicketRows.h"

class QComboBox;
class QGridLayout;
class QLineEdit;

namespace lumba {
class AccountLedger;
} // namespace lumba

namespace lumba::customer {

// What the ticket and the coupon sale dialogs share: the money half of
// the form, that is the cash account ("收款/付款去向") and payment type
// ("收款/付款方式") lists, the subject and summary with their picker
// buttons, the date and the bill number, all showing the finance record
// the dialog prepares when it opens; and the list's sales grid the posted
// record joins.
class TicketSaleDialog : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    RowTableModel<TicketSaleRecord> *InOutQuery = nullptr;

    QComboBox *dbAccount = nullptr;
    QComboBox *dbCheckType = nullptr;
    QLineEdit *dbKeMu = nullptr;
    QPushButton *btnKeMu = nullptr;
    QLineEdit *dbZhaiYao = nullptr;
    QPushButton *btnZhaiYao = nullptr;
    QLineEdit *dbDate = nullptr;
    QLineEdit *dbBillID = nullptr;

    void btnKeMuClick();
    void btnZhaiYaoClick();

    // The record with the operator's choices.
    const TicketSaleRecord &record() const { return m_record; }

protected:
    TicketSaleDialog(AppContext &ctx, QWidget *parent);

    // Lays the money fields out in the grid's four columns from `row` on:
    // three rows, the last with the bill number under `billCaption`.
    void placeMoneyFields(QGridLayout *grid, int row, const QString &billCaption);
    // Fills the two lists and prepares the record (its number, time,
    // operator, default subject, first account and first payment type).
    // False when the finance ledger is not part of the program or the
    // database failed (the operator was told).
    bool loadMoneyFields();
    // The finance ledger the confirm posts through; null, and the
    // operator told so, when the program has none.
    const AccountLedger *ledgerOrTell();
    // Puts the focus on the money field a refusal is about; false when it
    // is none of them.
    bool focusMoneyField(SaleField field);

    TicketSaleRecord m_record;
};

} // namespace lumba::customer
