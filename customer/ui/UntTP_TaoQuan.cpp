/*
 * Runs the coupon management window on TicketListWindow for the coupon family. The movement grid's
 * model is keyed by TaoQuanID. loadPieces fills it with the movements of the type in CurTypeID,
 * and showPieceFooter asks the database for that type's stock. Add and edit open the detail dialog
 * on the same model, which updates the grid in place. Edit and delete are refused for movements
 * whose OpMode is not editable. Delete asks first, removes through CouponRegistration, then drops
 * the row by its id. Find replaces the rows with a search result; sale opens the sale dialog on
 * the sales model.
 */
#include "customer/ui/UntTP_TaoQuan.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/GridFooter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "customer/CouponList.h"
#include "customer/CouponRegistration.h"
#include "customer/TicketCodes.h"
#include "customer/ui/UntTP_QryTiaoPiaoInfo.h"
#include "customer/ui/UntTP_TaoQuanDetail.h"
#include "customer/ui/UntTP_TaoQuanSaleDetail.h"

#include <QPushButton>
#include <QTableView>

namespace lumba::customer {

namespace {

QList<RowColumn<CouponMovement>> movementColumns()
{
    using M = CouponMovement;
    // The column order must match MovementColumn, because the widths and the footer alignment
    // below index columns by that enum.
    return {{QStringLiteral("操作"), [](const M &m) -> Cell { return CouponOpMode::caption(m.OpMode); }},
            {QStringLiteral("张数"), [](const M &m) -> Cell { return m.Number; }},
            {QStringLiteral("开始日期"), [](const M &m) -> Cell { return m.StartDateTime; }},
            {QStringLiteral("结束日期"), [](const M &m) -> Cell { return m.EndDateTime; }},
            {QStringLiteral("登记员"), [](const M &m) -> Cell { return m.Operator; }},
            {QStringLiteral("登记时间"), [](const M &m) -> Cell { return m.CreateDateTime; }},
            {QStringLiteral("备注"), [](const M &m) -> Cell { return m.Memo; }}};
}

} // namespace

TFrmTP_TaoQuan::TFrmTP_TaoQuan(AppContext &ctx, QWidget *parent) : TicketListWindow(ctx, parent, TicketFamily::Coupon)
{
    setObjectName(QStringLiteral("TFrmTP_TaoQuan"));
    BtnEdit = insertBarButton(Panel1, btnFind, QStringLiteral("BtnEdit"), QStringLiteral("编辑"));
    btnSale = insertBarButton(Panel1, BtnSave, QStringLiteral("btnSale"), QStringLiteral("销售"));
    DbGrid = dbgPieces;
    DbGridFooter = dbgPiecesFooter;
    // The id function gives TaoQuanID; btnDelClick uses it through rowOfId to locate the row to
    // drop.
    m_movements = new RowTableModel<CouponMovement>(movementColumns(), [](const CouponMovement &m) { return m.TaoQuanID; }, this);
    setPieceModel(m_movements);
    DbGrid->setColumnWidth(int(MovementColumn::StartDateTime), 110);
    DbGrid->setColumnWidth(int(MovementColumn::EndDateTime), 110);
    DbGrid->setColumnWidth(int(MovementColumn::CreateDateTime), 110);
    DbGridFooter->setAlignment(int(MovementColumn::OpMode), Qt::AlignCenter);
    setPageButtons({btnDel, BtnEdit, btnAdd, btnFind}, btnSale);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmTP_TaoQuan::btnAddClick);
    connect(BtnEdit, &QPushButton::clicked, this, &TFrmTP_TaoQuan::BtnEditClick);
    connect(DbGrid, &QTableView::doubleClicked, this, &TFrmTP_TaoQuan::DbGridDblClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmTP_TaoQuan::btnDelClick);
    connect(btnSale, &QPushButton::clicked, this, &TFrmTP_TaoQuan::btnSaleClick);
    connect(btnFind, &QPushButton::clicked, this, &TFrmTP_TaoQuan::btnFindClick);
    // Called once at construction; with no type chosen yet, CurTypeID is empty and the footer
    // shows 0.
    showPieceFooter();
}

void TFrmTP_TaoQuan::loadPieces()
{
    QList<CouponMovement> rows;
    // With no type chosen the grid is emptied. A failed load also leaves rows empty, so the grid
    // is cleared then as well.
    if (!CurTypeID.isEmpty())
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = CouponList(db()).ofType(CurTypeID); });
    m_movements->setRows(rows);
}

// The stock is the database's sum over all the type's movements, taken
// again whenever the grid's rows change: after a registration, a change
// or a deletion the footer is right at once.
void TFrmTP_TaoQuan::showPieceFooter()
{
    qint64 stock = 0;
    // An empty CurTypeID gives 0. A failed query keeps the last stock, so a footer showing 12
    // stays at 12 instead of dropping to 0.
    if (!CurTypeID.isEmpty() && !runQuietly(QStringLiteral("coupon stock"), [&] { stock = CouponList(db()).stock(CurTypeID); }))
        stock = m_stock;
    m_stock = stock;
    // The integer stock gets a fixed ".00" suffix: a stock of 12 shows "12.00".
    DbGridFooter->setTexts({QStringLiteral("合 计"), QString::number(m_stock) + QStringLiteral(".00")});
}

int TFrmTP_TaoQuan::currentMovement() const
{
    const int row = DbGrid->currentIndex().row();
    // -1 covers both no current index and a row outside the model.
    return m_movements->isRow(row) ? row : -1;
}

void TFrmTP_TaoQuan::btnAddClick()
{
    TFrmTP_TaoQuanDetail dialog(context(), this);
    dialog.EditMode = QStringLiteral("add");
    dialog.CouponQuery = m_movements;
    runModal(&dialog);
}

void TFrmTP_TaoQuan::BtnEditClick()
{
    if (m_movements->rowCount() == 0)
        return;
    const int row = currentMovement();
    if (row < 0)
        return;
    // Registrations whose OpMode is not editable cannot be changed from here; the operator gets
    // CouponRegistration's notEditableText.
    if (!CouponOpMode::isEditable(m_movements->row(row).OpMode)) {
        prompter().information(CouponRegistration::notEditableText());
        return;
    }
    TFrmTP_TaoQuanDetail dialog(context(), this);
    dialog.EditMode = QStringLiteral("mod");
    dialog.CouponQuery = m_movements;
    // The dialog receives the row and may change CurrentRow; after it closes, that row is selected
    // again if it still exists.
    dialog.CurrentRow = row;
    runModal(&dialog);
    if (m_movements->isRow(dialog.CurrentRow))
        DbGrid->setCurrentIndex(m_movements->index(dialog.CurrentRow, 0));
}

void TFrmTP_TaoQuan::DbGridDblClick()
{
    BtnEditClick();
}

void TFrmTP_TaoQuan::btnDelClick()
{
    const int row = currentMovement();
    if (row < 0)
        return;
    const CouponMovement m = m_movements->row(row);
    if (!CouponOpMode::isEditable(m.OpMode)) {
        prompter().information(CouponRegistration::notDeletableText());
        return;
    }
    // Nothing is removed until the operator confirms.
    if (!prompter().destructiveQuestion(QStringLiteral("确认要删除吗?")))
        return;
    const auto removed = screenResult(prompter(), QStringLiteral("删除失败!"), [&] {
        return CouponRegistration(db(), context().session, context().clock).remove(m);
    });
    if (!removed)
        return;
    // A refused delete keeps the row in the grid and shows the reason.
    if (removed->status == CouponSaveResult::Status::Refused) {
        prompter().information(removed->message);
        return;
    }
    m_movements->removeRowAt(m_movements->rowOfId(m.TaoQuanID));
}

void TFrmTP_TaoQuan::btnSaleClick()
{
    TFrmTP_TaoQuanSaleDetail dialog(context(), this);
    // Coupon sales go to the sales model provided by the base window, so the sale dialog adds to
    // the second page's grid.
    dialog.InOutQuery = sales();
    runModal(&dialog);
}

void TFrmTP_TaoQuan::btnFindClick()
{
    TFrmTP_QryTiaoPiaoInfo dialog(context(), this);
    // QueryMode "TaoQuan" asks the query dialog for a coupon search; with no search, the grid is
    // left unchanged.
    dialog.QueryMode = QStringLiteral("TaoQuan");
    runModal(&dialog);
    const std::optional<CouponSearch> search = dialog.couponSearch();
    if (!search)
        return;
    QList<CouponMovement> rows;
    // The rows are replaced only when the search ran without failure; otherwise the grid keeps its
    // current movements.
    if (runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = CouponList(db()).find(*search); }))
        m_movements->setRows(rows);
}

} // namespace lumba::customer

#include "moc_UntTP_TaoQuan.cpp"
