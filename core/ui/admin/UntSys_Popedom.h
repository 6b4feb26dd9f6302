#pragma once

#include "core/admin/OperatorAdmin.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/Pub_BaseWindows.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba {

// Operator accounts and their rights (right 2). Page "操作员" edits the
// accounts with their supervisor flags; page "操作员权限" ticks the rights
// of the operator chosen in the tree.
class TFrmSys_Popedom : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmSys_Popedom(AppContext &ctx, QWidget *parent = nullptr);

    // Operators page.
    QTableView *gridAccount = nullptr;
    QLineEdit *EdtEmployeSN = nullptr;
    QLineEdit *DbEmployeName = nullptr;
    QLineEdit *EdtAuditKaHao = nullptr;
    QLineEdit *EdtPassword = nullptr;
    QPushButton *btnChoiceEmp = nullptr;
    QDoubleSpinBox *EdtAgioRate = nullptr;
    QDoubleSpinBox *EdtQxkDayXfTimes = nullptr;
    // The radio groups of isStop, isNorAudit and the y/n flags, by column.
    QHash<QString, QButtonGroup *> flagGroups;
    // Rights page.
    QWidget *tsPopedom = nullptr;
    QTreeWidget *tv = nullptr;
    QTabWidget *PgcDetail = nullptr;
    QList<QCheckBox *> boxes; // one per rightBoxes() entry

    // The account being edited: its key (empty for a new one).
    QString currentAccount() const { return m_accountKey; }
    bool isNewAccount() const { return m_newAccount; }
    QString currentOperator() const { return m_opLsh; }

    void btnAddClick();
    void btnDelClick();
    void BtnSaveClick();
    void btnChoiceEmpClick();
    void pgcChange();
    void selectAccount(int row);
    void selectOperator(const QString &opLsh);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QWidget *buildAccountEditor(QWidget *parent);
    QWidget *buildRightsPage(QWidget *parent);
    void reloadAccounts(const QString &select = {});
    // An account in the editor; `stored` is false for a new or no account.
    void showAccount(const Account &account, bool stored);
    OperatorAdmin::AccountEdit editedAccount() const;
    void saveAccount();
    void deleteAccount();
    void buildTree();
    void loadRights();
    void saveRights();
    void tickShownPage(bool on);
    bool onRightsPage() const;

    OperatorAdmin m_admin;
    RowTableModel<Account> *m_accounts = nullptr;
    QString m_accountKey;
    QString m_newHotelId;
    bool m_newAccount = false;
    QString m_opLsh;
    bool m_shown = false;
};

} // namespace lumba
