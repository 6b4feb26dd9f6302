#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/Receivables.h"

class QDateEdit;
class QGroupBox;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba {
class GridFooter;
class TCodeEdMlt;
template <typename Row>
class TypedLookupList;
} // namespace lumba

namespace lumba::stock {

// What the on-account clients owe ("应收款") and what they have paid
// ("已收款"), on the head office: every client's open charges or one
// client's, the settlement of a client (the members' window) and a charge
// entered by hand.
class TFrmCW_Gathering : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCW_Gathering(AppContext &ctx, QWidget *parent = nullptr);

    // "rpt1" every client, else the client's WldwID.
    QString CurrentView = QStringLiteral("rpt1");

    QTreeWidget *TV = nullptr;
    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    TCodeEdMlt *EdtClient = nullptr;
    QPushButton *btnCheckout = nullptr; // 结账
    QPushButton *btnCharge = nullptr;   // 记帐
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    QTableView *gridOpen = nullptr;
    GridFooter *footerOpen = nullptr;
    QTableView *gridReceived = nullptr;
    GridFooter *footerReceived = nullptr;
    QGroupBox *boxSettled = nullptr;
    QTableView *gridSettled = nullptr;
    GridFooter *footerSettled = nullptr;
    RowTableModel<OnAccountLogRow> &openCharges() { return *m_open; }
    RowTableModel<OnAccountLogRow> &received() { return *m_received; }
    RowTableModel<OnAccountLogRow> &settled() { return *m_settled; }

    // Reads the open charges of CurrentView.
    void LoadView();
    void TVChange(QTreeWidgetItem *item);
    void ClientChange();
    // The settlements page, read each time it is shown.
    void LoadReceived();
    void ReceivedChange();
    void btnCheckoutClick();
    void btnChargeClick();
    void btnPrintClick();
    void btnExportClick();

protected:
    void firstShow() override;

private:
    void showOpen(const QList<OnAccountLogRow> &rows);
    void filterReceived(const QString &title, const QString &client);
    Receivables receivables();
    RowTableModel<OnAccountLogRow> *m_open = nullptr;
    RowTableModel<OnAccountLogRow> *m_received = nullptr;
    RowTableModel<OnAccountLogRow> *m_settled = nullptr;
    TypedLookupList<OnAccountClient> *m_clients = nullptr;
    QList<OnAccountLogRow> m_allReceived;
    QString m_receivedClient; // the settlements' filter; empty for every client
};

} // namespace lumba::stock
