#pragma once

#include "core/ui/LookupList.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/TicketAnalyses.h"
#include "customer/TicketRows.h"

class QDateEdit;
class QLineEdit;
class QTableView;

namespace lumba {
class GridFooter;
class TCodeEdMlt;
} // namespace lumba

namespace lumba::customer {

// "消费分析": what tickets and coupons paid at checkout, what was sold of
// them, and the tickets settled with their bills, one page each with its
// own filter; every page prints and exports its grid. It opens on today
// with the three searches run.
class TFrmTP_TaoPiaoChaXun : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmTP_TaoPiaoChaXun(AppContext &ctx, QWidget *parent = nullptr);

    enum class PaymentColumn { CKSN, CheckTypeName, VipPriorValue, RealMoney, KeyOperator, CheckDate, RiceMarketName };
    enum class SaleColumn { ClientName, ClientLinkValue, SumMoney, CheckTypeName, AccountName, CreateDate, Operator };
    enum class SettlementColumn {
        CKSN, CheckTypeName, VipID, VipPage, SumAgioValue, SumCheckValue, CheckoutDate, BanCiName, CreateDateTime, Operator
    };

    // One page: its dates, its type field, its search button, its grid.
    struct Page
    {
        QWidget *sheet = nullptr;
        QDateEdit *from = nullptr;
        QDateEdit *to = nullptr;
        TCodeEdMlt *type = nullptr;
        TypedLookupList<TicketType> *types = nullptr;
        QPushButton *find = nullptr;
        QTableView *grid = nullptr;
        GridFooter *footer = nullptr;
    };
    Page pageOne;   // ">> 套票套券消费分析"
    Page pageTwo;   // ">> 套票套券销售分析"
    Page pageThree; // ">> 套票消费明细"
    QLineEdit *EdtOperator = nullptr; // the sales page's "经手人"

    void btnFindOneClick();
    void btnFindTwoClick();
    void btnFindThreeClick();
    // "导出" and "打印" of the active page; printing returns the file when
    // the ini sends printing to PDF files.
    void btnDelClick();
    QString BtnSaveClick();

    RowTableModel<TicketPaymentRow> *payments() const { return m_payments; }
    RowTableModel<TicketSaleRecord> *sales() const { return m_sales; }
    RowTableModel<TicketSettlementRow> *settlements() const { return m_settlements; }

protected:
    void firstShow() override;

private:
    void FormShow();
    Page buildPage(QWidget *sheet, const QString &dateCaption, const QString &typeCaption, RowModelBase *model,
                   const std::function<QList<TicketType>()> &types, const char *findName);
    TicketAnalysisFilter filterOf(const Page &page) const;
    void showFooters();
    const QAbstractItemModel *activeModel() const;

    RowTableModel<TicketPaymentRow> *m_payments = nullptr;
    RowTableModel<TicketSaleRecord> *m_sales = nullptr;
    RowTableModel<TicketSettlementRow> *m_settlements = nullptr;
};

} // namespace lumba::customer
