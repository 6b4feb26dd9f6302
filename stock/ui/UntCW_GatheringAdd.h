#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "stock/Receivables.h"

class QLineEdit;
class QPushButton;

namespace lumba {
class TCodeEdMlt;
template <typename Row>
class TypedLookupList;
} // namespace lumba

namespace lumba::stock {

// A charge entered by hand for an on-account client ("挂帐客户记帐"): the
// client, the amount, the original bill number and a memo; each charge is
// written at once and the dialog stays open for the next.
class TFrmCW_GatheringAdd : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCW_GatheringAdd(AppContext &ctx, QWidget *parent = nullptr);

    // In: the receivables' open charges, which each charge joins.
    QList<OnAccountLogRow> *ChargeDataSet = nullptr;

    TCodeEdMlt *EdtClient = nullptr;
    QLineEdit *EdtMoney = nullptr;   // 记帐金额
    QLineEdit *EdtYsBill = nullptr;  // 原始单号
    QLineEdit *EdtMemo = nullptr;    // 备注
    QPushButton *btnOK = nullptr;    // PgDn 确定
    QPushButton *btnExit = nullptr;  // Esc 放弃
    TypedLookupList<OnAccountClient> &clients() { return *m_clients; }

    void btnOKClick();

protected:
    void firstShow() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    TypedLookupList<OnAccountClient> *m_clients = nullptr;
};

// The client list of a code-lookup box over on-account clients: the code
// and the name, the box returning the name.
TypedLookupList<OnAccountClient> *onAccountClientList(QObject *parent, std::function<QList<OnAccountClient>()> loader);

} // namespace lumba::stock
