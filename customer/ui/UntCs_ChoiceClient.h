#pragma once

#include "core/ui/Pickers.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "customer/ClientRegisters.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace lumba::customer {

// 选择客户: picks one customer from the four registers of the head office,
// one tab each (member cards, non-members, on-account clients, business
// cards). It always opens on the member cards; with the mode "MemberCard"
// it offers nothing else.
// The choice is read from ClientKind, ClientCode and ClientText (name,
// "#", key, "#", kind), and typed from choice(); all empty after a cancel.
class TFrmCs_ChoiceClient : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCs_ChoiceClient(AppContext &ctx, QWidget *parent = nullptr);

    QString ChoiceMode;
    QString ClientKind;
    QString ClientCode;
    QString ClientText;
    ClientChoice choice() const { return m_choice; }

    QTabWidget *Pgc = nullptr;
    QWidget *tbMemberCard = nullptr;
    QWidget *tbClientServer = nullptr;
    QWidget *tbGuaZhang = nullptr;
    QWidget *tbCallCard = nullptr;
    QTableView *IDGrid = nullptr;
    QTableView *ClientGrid = nullptr;
    QTableView *GuaZhangGrid = nullptr;
    QTableView *DBGridEh2 = nullptr;
    // The find boxes of the non-member and business-card grids.
    QLineEdit *EdtFindClient = nullptr;
    QLineEdit *EdtFindCallCard = nullptr;
    QPushButton *btnClient = nullptr;
    QPushButton *btnClientCancel = nullptr;

    void FormShow();
    void PgcChange();
    void btnClientClick();
    void btnClientCancelClick();
    // Moves the grid's current row to the next row (from the current one
    // on, round to the start) that shows the text in any column.
    bool findInGrid(QTableView *grid, const QString &text);

    // The rows each tab shows.
    int rowsShown() const;

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    QTableView *activeGrid() const;

    RowTableModel<MemberCardEntry> *m_members = nullptr;
    RowTableModel<NonMemberEntry> *m_nonMembers = nullptr;
    RowTableModel<OnAccountEntry> *m_onAccount = nullptr;
    RowTableModel<CallingCardEntry> *m_callingCards = nullptr;
    ClientChoice m_choice;
};

// The picker as the other areas ask for it (the ClientPicker service).
class CustomerClientPicker : public ClientPicker
{
public:
    ClientChoice pickClient(AppContext &ctx, QWidget *parent, const QString &mode) override;
};

} // namespace lumba::customer
