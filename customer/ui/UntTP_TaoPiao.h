#pragma once

#include "core/ui/RowTableModel.h"
#include "customer/TicketList.h"
#include "customer/TicketRows.h"
#include "customer/ui/TicketListWindow.h"

namespace lumba::customer {

// "套票管理": the working window of the package tickets. Its first page
// lists the tickets still for sale of the type chosen in the tree, where
// they are registered, looked up and deleted; the second lists the ticket
// sales, from where the sale dialog opens.
class TFrmTP_TaoPiao : public TicketListWindow
{
    Q_OBJECT
public:
    explicit TFrmTP_TaoPiao(AppContext &ctx, QWidget *parent = nullptr);

    enum class TicketColumn { TaoPiaoID, Status, StartDateTime, EndDateTime, Operator, CreateDateTime };

    QPushButton *BtnEdit = nullptr; // 销售
    QGroupBox *grpTickets = nullptr;
    QTableView *dbgTicket = nullptr;
    GridFooter *dbgTicketFooter = nullptr;

    void btnAddClick();
    void btnDelClick();
    void BtnEditClick();
    void btnFindClick();

    RowTableModel<Ticket> *tickets() const { return m_tickets; }

protected:
    void loadPieces() override;
    void showPieceFooter() override;

private:
    RowTableModel<Ticket> *m_tickets = nullptr;
};

} // namespace lumba::customer
