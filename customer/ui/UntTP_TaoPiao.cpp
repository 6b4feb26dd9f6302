/*
 * Runs the package-ticket window on top of TicketListWindow for the ticket family. Its first tab
 * shows a RowTableModel<Ticket> keyed by TaoPiaoID, filled by loadPieces with the for-sale tickets
 * of CurTypeID. Add opens the detail dialog on that model. Delete removes a for-sale ticket after
 * a confirmation. Find runs the query dialog in "TaoPiao" mode and replaces the rows with its
 * results, and "销售" opens the sale dialog on sales().
 */
#include "customer/ui/UntTP_TaoPiao.h"

#include "core/Prompter.h"
#include "core/ui/GridFooter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "customer/TicketCodes.h"
#include "customer/ui/UntTP_QryTiaoPiaoInfo.h"
#include "customer/ui/UntTP_TaoPiaoDetail.h"
#include "customer/ui/UntTP_TaoPiaoSaleDetail.h"

#include <QPushButton>
#include <QTableView>

namespace lumba::customer {

namespace {

QList<RowColumn<Ticket>> ticketColumns()
{
    // The column order matches TicketColumn, which the constructor uses to set widths.
    return {{QStringLiteral("套票编号"), [](const Ticket &t) -> Cell { return t.TaoPiaoID; }},
            {QStringLiteral("状态"), [](const Ticket &t) -> Cell { return TicketStatus::caption(t.Status); }},
            {QStringLiteral("开始日期"), [](const Ticket &t) -> Cell { return t.StartDateTime; }},
            {QStringLiteral("结束日期"), [](const Ticket &t) -> Cell { return t.EndDateTime; }},
            {QStringLiteral("登记员"), [](const Ticket &t) -> Cell { return t.Operator; }},
            {QStringLiteral("登记时间"), [](const Ticket &t) -> Cell { return t.CreateDateTime; }}};
}

} // namespace

TFrmTP_TaoPiao::TFrmTP_TaoPiao(AppContext &ctx, QWidget *parent) : TicketListWindow(ctx, parent, TicketFamily::Ticket)
{
    setObjectName(QStringLiteral("TFrmTP_TaoPiao"));
    BtnEdit = insertBarButton(Panel1, BtnSave, QStringLiteral("BtnEdit"), QStringLiteral("销售"));
    // These are the base window's piece widgets under the names this window uses.
    grpTickets = grpPieces;
    dbgTicket = dbgPieces;
    dbgTicketFooter = dbgPiecesFooter;
    m_tickets = new RowTableModel<Ticket>(ticketColumns(), [](const Ticket &t) { return t.TaoPiaoID; }, this);
    setPieceModel(m_tickets);
    dbgTicket->setColumnWidth(int(TicketColumn::TaoPiaoID), 140);
    dbgTicket->setColumnWidth(int(TicketColumn::StartDateTime), 110);
    dbgTicket->setColumnWidth(int(TicketColumn::EndDateTime), 110);
    setPageButtons({btnDel, btnAdd, btnFind}, BtnEdit);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmTP_TaoPiao::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmTP_TaoPiao::btnDelClick);
    connect(BtnEdit, &QPushButton::clicked, this, &TFrmTP_TaoPiao::BtnEditClick);
    connect(btnFind, &QPushButton::clicked, this, &TFrmTP_TaoPiao::btnFindClick);
    showPieceFooter();
}

void TFrmTP_TaoPiao::loadPieces()
{
    QList<Ticket> rows;
    // With no type chosen, or when the query fails, `rows` stays empty and the grid is emptied.
    if (!CurTypeID.isEmpty())
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = TicketList(db()).forSale(CurTypeID); });
    m_tickets->setRows(rows);
}

void TFrmTP_TaoPiao::showPieceFooter()
{
    // The footer shows the number of rows now in the grid.
    dbgTicketFooter->setTexts({QStringLiteral("张数"), QString::number(m_tickets->rowCount())});
}

void TFrmTP_TaoPiao::btnAddClick()
{
    TFrmTP_TaoPiaoDetail dialog(context(), this);
    dialog.EditMode = QStringLiteral("add");
    // The dialog is given the grid's own model rather than a copy of its rows.
    dialog.TicketQuery = m_tickets;
    runModal(&dialog);
}

void TFrmTP_TaoPiao::btnDelClick()
{
    // With no current row the index is -1, which isRow rejects.
    const int row = dbgTicket->currentIndex().row();
    if (!m_tickets->isRow(row))
        return;
    const Ticket ticket = m_tickets->row(row);
    const QString notForSale = QStringLiteral("不是待售状态,不能删除!");
    // The state is checked on the row as shown, before asking anything.
    if (ticket.Status != TicketStatus::ForSale) {
        prompter().information(notForSale);
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("确认要删除吗?")))
        return;
    // `removed` is empty when the action failed and was reported. It holds false when the database
    // did not remove the ticket as for-sale, and that case gets the same message as above.
    const auto removed = screenResult(prompter(), QStringLiteral("删除失败!"),
                                      [&] { return TicketList(db()).removeForSale(ticket.TaoPiaoID); });
    if (!removed)
        return;
    if (!*removed) {
        prompter().information(notForSale);
        return;
    }
    // The row is found again by id, not by the earlier index.
    m_tickets->removeRowAt(m_tickets->rowOfId(ticket.TaoPiaoID));
}

void TFrmTP_TaoPiao::BtnEditClick()
{
    TFrmTP_TaoPiaoSaleDetail dialog(context(), this);
    dialog.InOutQuery = sales();
    runModal(&dialog);
}

void TFrmTP_TaoPiao::btnFindClick()
{
    TFrmTP_QryTiaoPiaoInfo dialog(context(), this);
    dialog.QueryMode = QStringLiteral("TaoPiao");
    runModal(&dialog);
    const std::optional<TicketSearch> search = dialog.ticketSearch();
    // An empty search means the dialog was cancelled or stored nothing.
    if (!search)
        return;
    // The tree and the current type stay; the next choice in the tree
    // brings the type's tickets back.
    QList<Ticket> rows;
    // The rows are replaced only when the query succeeds. On failure the grid keeps what it had.
    if (runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = TicketList(db()).find(*search); }))
        m_tickets->setRows(rows);
}

} // namespace lumba::customer

#include "moc_UntTP_TaoPiao.cpp"
