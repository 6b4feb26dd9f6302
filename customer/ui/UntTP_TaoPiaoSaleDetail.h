#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/TicketRows.h"
#include "customer/TicketSale.h"

class QComboBox;
class QLineEdit;

namespace lumba::customer {

// "套票销售": sells a range of registered tickets of one type or takes a
// sold range back, posting the money to the chosen cash account. The
// totals count the tickets and their price first; "销售确定" and "退票确定"
// post the record, the account, its journal and the tickets at once. The
// ticket list opens it with "销售"; the posted record joins the list's
// sales grid (InOutQuery). Closing without a confirm posts nothing.
class TFrmTP_TaoPiaoSaleDetail : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmTP_TaoPiaoSaleDetail(AppContext &ctx, QWidget *parent = nullptr);

    RowTableModel<TicketSaleRecord> *InOutQuery = nullptr;

    QComboBox *dbType = nullptr;
    QLineEdit *EdtStartCode = nullptr;
    QLineEdit *EdtEndCode = nullptr;
    QLineEdit *EdtCount = nullptr;
    QLineEdit *EdtMoney = nullptr;
    QComboBox *dbAccount = nullptr;
    QComboBox *dbCheckType = nullptr;
    QLineEdit *dbKeMu = nullptr;
    QPushButton *btnKeMu = nullptr;
    QLineEdit *dbZhaiYao = nullptr;
    QPushButton *btnZhaiYao = nullptr;
    QLineEdit *dbDate = nullptr;
    QLineEdit *dbBillID = nullptr;
    QPushButton *btnWriteToCard = nullptr;
    QPushButton *btnTuiPiaoHeJi = nullptr;
    QPushButton *btnTuiPiao = nullptr;

    void btnWriteToCardClick();
    void btnTuiPiaoHeJiClick();
    void btnDelClick();
    void btnTuiPiaoClick();
    void btnKeMuClick();
    void btnZhaiYaoClick();

    const TicketSaleRecord &record() const { return m_record; }

protected:
    void firstShow() override;

private:
    void FormShow();
    TicketRange range() const;
    void takeTotal(bool refund);
    void confirm(bool refund);
    void focusOn(SaleField field);

    TicketSaleRecord m_record;
};

} // namespace lumba::customer
