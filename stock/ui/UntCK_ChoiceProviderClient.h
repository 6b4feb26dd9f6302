#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "stock/Partners.h"

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace lumba::stock {

// The business partner picker ("选择往来单位"): a supplier (PartnerMode
// "CGYFK", and any mode but "CKYSK") or a customer ("CKYSK"), each page
// with a search box over its list. The caller takes the result when
// PartnerID and PartnerName are both non-empty.
class TFrmCK_ChoiceProviderClient : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCK_ChoiceProviderClient(AppContext &ctx, QWidget *parent = nullptr);

    QString PartnerMode;
    QString PartnerID;
    QString PartnerName;
    QString PartnerPhone;
    QString PartnerAddress;

    QStackedWidget *pages = nullptr; // the two pages, their tabs hidden
    QLineEdit *EdtProvider = nullptr;
    QLineEdit *EdtClient = nullptr;
    QTableView *gridProvider = nullptr;
    QTableView *gridClient = nullptr;
    QPushButton *btnProviderOK = nullptr;
    QPushButton *btnProviderClose = nullptr;
    QPushButton *btnClientOK = nullptr;
    QPushButton *btnClientClose = nullptr;
    const RowTableModel<SupplierRow> &providers() const { return *m_providers; }
    const RowTableModel<ClientRow> &clients() const { return *m_clients; }

    void chooseProvider();
    void chooseClient();
    void btnCloseClick();
    void searchProvider(const QString &text);
    void searchClient(const QString &text);

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RowTableModel<SupplierRow> *m_providers = nullptr;
    RowTableModel<ClientRow> *m_clients = nullptr;
    QList<SupplierRow> m_allProviders;
    QList<ClientRow> m_allClients;
};

} // namespace lumba::stock
