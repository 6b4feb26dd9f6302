#pragma once

#include "core/Prompter.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/SalePosting.h"
#include "customer/TicketCodes.h"
#include "customer/TicketRows.h"

#include <optional>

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
// record joins. The form's first row is the list of sale types.
class TicketSaleDialog : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    RowTableModel<TicketSaleRecord> *InOutQuery = nullptr;

    QComboBox *dbType = nullptr;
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

    // Starts the form on the page in four columns: the type list under
    // `typeCaption` on row 0; the dialog's own fields follow from row 1.
    QGridLayout *beginSaleForm(const QString &typeCaption);
    // Ends it: the money fields from `row` on (three rows, the last with
    // the bill number under `billCaption`), then room below.
    void endSaleForm(QGridLayout *grid, int row, const QString &billCaption);
    // On opening: the business date taken, the family's sale types listed
    // (none chosen), the money lists filled and the record prepared (its
    // number, time, operator, default subject, first account and first
    // payment type). False when the business date or the money fields
    // failed (the operator was told), or the finance ledger is not part of
    // the program.
    bool openSaleForm(TicketFamily family, QList<TicketType> *types = nullptr);
    // The finance ledger the confirm posts through; null, and the
    // operator told so, when the program has none.
    const AccountLedger *ledgerOrTell();
    // Puts the focus on the field a refusal is about, its text selected.
    void focusOn(SaleField field);
    // The dialog's own field for a refusal (null when it has none).
    virtual QWidget *ownField(SaleField field) const = 0;
    // Ends a confirm: its message is said; a refusal puts the focus on
    // its field; a posted sale joins the list's grid and closes the dialog.
    template <typename Result>
    void finishConfirm(const std::optional<Result> &result)
    {
        if (!result)
            return;
        prompter().information(result->message);
        if (result->status == Result::Status::Refused) {
            focusOn(result->field);
            return;
        }
        if (result->status != Result::Status::Done)
            return;
        if (InOutQuery)
            InOutQuery->appendRow(result->record);
        accept();
    }

    TicketSaleRecord m_record;

private:
    bool loadMoneyFields();
};

} // namespace lumba::customer
