#pragma once

#include "core/ui/LookupList.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/TicketList.h"
#include "customer/TicketRows.h"

#include <functional>
#include <optional>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba {
class GridFooter;
class TCodeEdMlt;
} // namespace lumba

namespace lumba::customer {

// What the ticket query dialog hands back to the list: the search made,
// or nothing when it was left with "取消".
class TicketSearchSource
{
public:
    virtual ~TicketSearchSource() = default;
    virtual std::optional<TicketSearch> ticketSearch() const = 0;
};

// "套票管理": the working window of the package tickets. Its first page
// lists the tickets still for sale of the type chosen in the tree, where
// they are registered and deleted; the second lists the ticket sales, from
// where the sale dialog opens.
class TFrmTP_TaoPiao : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmTP_TaoPiao(AppContext &ctx, QWidget *parent = nullptr);

    enum class TicketColumn { TaoPiaoID, Status, StartDateTime, EndDateTime, Operator, CreateDateTime };
    enum class SaleColumn { ClientName, ClientLinkValue, SumMoney, CheckTypeName, AccountName, CreateDate, Operator };

    QPushButton *btnFind = nullptr;   // 查询
    QPushButton *BtnEdit = nullptr;   // 销售
    QPushButton *btnExport = nullptr; // 导出
    QWidget *TabSheet2 = nullptr;
    QTreeWidget *TV = nullptr;
    QGroupBox *grpTickets = nullptr;
    QTableView *dbgTicket = nullptr;
    GridFooter *dbgTicketFooter = nullptr;
    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    TCodeEdMlt *EdtType = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QPushButton *btnFindTwo = nullptr;
    QTableView *dbgSale = nullptr;
    GridFooter *dbgSaleFooter = nullptr;

    void TVChange();
    void pgcChange(int page);
    void btnAddClick();
    void btnDelClick();
    void BtnEditClick();
    void btnFindClick();
    void btnFindTwoClick();
    // "打印": the active page's grid in the print preview; the file when
    // the ini sends printing to PDF files.
    QString BtnSaveClick();
    void btnExportClick();

    QString CurTypeID;
    QString CurTypeName;

    RowTableModel<Ticket> *tickets() const { return m_tickets; }
    RowTableModel<TicketSaleRecord> *sales() const { return m_sales; }
    // How the dialogs it opens are shown (tests answer them in place).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

protected:
    void firstShow() override;

private:
    void FormShow();
    void loadTickets();
    void showTicketFooter();
    void showSaleFooter();

    RowTableModel<Ticket> *m_tickets = nullptr;
    RowTableModel<TicketSaleRecord> *m_sales = nullptr;
    TypedLookupList<TicketType> *m_typeQuery = nullptr;
};

} // namespace lumba::customer
