#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/FinanceAccounts.h"

class QTableView;

namespace lumba::stock {

// The accounts list ("现金总帐设置", group "出纳帐套"): the accounts kept in
// the list (MokuanID "CW"), every status, with their status changes and
// the account editor.
class TFrmCW_Account : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCW_Account(AppContext &ctx, QWidget *parent = nullptr);

    QPushButton *btnCancel = nullptr; // 注销
    QPushButton *btnStop = nullptr;   // 停用
    QPushButton *btnResume = nullptr; // 恢复
    QTableView *grid = nullptr;
    RowTableModel<AccountRow> &rows() { return *m_model; }

    void LoadAccounts();
    void ShowDetailFrom(const QString &mode);
    void btnCancelClick();
    void btnDelClick();
    void btnStopClick();
    void btnResumeClick();

protected:
    void firstShow() override;
    void reject() override;

private:
    // Asks the question naming the current account and on Yes moves it to the status.
    void changeStatus(const QString &verb, const QString &status);
    RowTableModel<AccountRow> *m_model = nullptr;
};

} // namespace lumba::stock
