#pragma once

#include "core/dialogs/SupervisorAudit.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "members/RechargeMonthList.h"

#include <functional>

class QTableView;

namespace lumba::members {

// The recharge list ("卡类充值", docked by the members menu): the CZ rows of
// every store for the calendar month on the head office, with the footers
// over them; from here the cashier starts the three recharges and the
// card-to-card transfer, reprints a row's voucher (and its card face),
// queries other periods, exports and prints the list. After a recharge or
// a transfer the list shows the month again.
class TFrmHY_AddMoney : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmHY_AddMoney(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHY_AddMoney() override;

    // How the recharge, transfer and query dialogs are run, and how a
    // supervisor is asked (tests replace them so that nothing blocks).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };
    std::function<AuditOutcome(const QString &code)> askSupervisor;

    enum class Column {
        HotelID, CardGroupName, CardFaceID, ClientName, OldCardValue, CardValue, NowCardValue, ZsCardValue, CheckTypeName,
        CreateDate, Operator,
    };

    QPushButton *btnMemberAddMoney = nullptr;
    QPushButton *btnJiCiCardAddMoney = nullptr;
    QPushButton *btnShiDuanCardAddMoney = nullptr;
    QPushButton *btnZhuanZhang = nullptr;
    QPushButton *btnRePrint = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnExport = nullptr;
    QTableView *DataGrid = nullptr;
    QTableView *FooterGrid = nullptr;

    void FormShow();
    // Runs the month's statement (kept from the opening) again.
    void OpenMonth();
    void btnMemberAddMoneyClick();
    void btnJiCiCardAddMoneyClick();
    void btnShiDuanCardAddMoneyClick();
    void btnZhuanZhangClick();
    // The voucher of the current row; the PDF file's path when printed to
    // the PDF folder.
    QString btnRePrintClick();
    void btnFindClick();
    void btnExportClick();
    void BtnSaveClick(); // the print preview

    RowTableModel<RechargeListRow> &rows() const { return *m_rows; }
    const RechargeListTotals &totals() const { return m_totals; }
    // The month's statement the list returns to.
    const BoundQuery &monthStatement() const { return m_month; }
    int currentRow() const;

protected:
    void firstShow() override;

private:
    void buildForm();
    void load(const BoundQuery &statement);
    // Starts a recharge or transfer dialog once the head office is open
    // (a recharge after the supervisor, when one is needed); the month
    // again when the dialog saved.
    template <typename Dialog>
    void startDialog(bool recharge);
    // Whether a recharge needs a supervisor's authorisation.
    bool rechargeNeedsAudit() const;
    void alignFooter();

    BoundQuery m_month;
    RowTableModel<RechargeListRow> *m_rows = nullptr;
    RowTableModel<RechargeListTotals> *m_footer = nullptr;
    RechargeListTotals m_totals;
};

} // namespace lumba::members
