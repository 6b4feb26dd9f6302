#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "stock/FinanceAccounts.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace lumba::stock {

// The account editor ("出纳帐套"), on the accounts list's current account
// or a new one. The balance and the status are shown, never edited here.
class TFrmCW_AccountDetail : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmCW_AccountDetail(AppContext &ctx, QWidget *parent = nullptr);

    QString EditMode; // "add" or "mod"

    QPushButton *btnAdd = nullptr;
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;
    QLineEdit *EdtAccountID = nullptr;
    QLineEdit *EdtAccountName = nullptr;
    QLineEdit *EdtShuiMing = nullptr;
    QComboBox *cbAccountType = nullptr;
    QLineEdit *EdtBankName = nullptr;
    QLineEdit *EdtBankAccount = nullptr;
    QLineEdit *EdtBankAddress = nullptr;
    QLineEdit *EdtYeMoney = nullptr;
    QLineEdit *EdtLimitShu = nullptr;
    QComboBox *cbStatus = nullptr;
    QDateEdit *dtpEndDate = nullptr;
    QLineEdit *EdtCreateDate = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QLineEdit *EdtMemo = nullptr;

    void btnAddClick();
    void BtnSaveClick();
    void moveBy(int step);
    void reject() override;

protected:
    void firstShow() override;

private:
    void showAccount(const AccountRow &a);
    AccountRow m_edit;
    bool m_inserting = false;
    bool m_dirty = false;
    bool m_loading = false;
};

} // namespace lumba::stock
