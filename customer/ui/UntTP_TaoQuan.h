#pragma once

#include "core/ui/RowTableModel.h"
#include "customer/TicketRows.h"
#include "customer/ui/TicketListWindow.h"

namespace lumba::customer {

// "套券管理": the working window of the coupons. Its first page lists the
// stock movements of the type chosen in the tree with the type's stock in
// the footer, where coupons are registered and registrations changed or
// deleted; the second lists the coupon sales, from where the sale dialog
// opens.
class TFrmTP_TaoQuan : public TicketListWindow
{
    Q_OBJECT
public:
    explicit TFrmTP_TaoQuan(AppContext &ctx, QWidget *parent = nullptr);

    enum class MovementColumn { OpMode, Number, StartDateTime, EndDateTime, Operator, CreateDateTime, Memo };

    QPushButton *BtnEdit = nullptr; // 编辑
    QPushButton *btnSale = nullptr; // 销售
    QTableView *DbGrid = nullptr;
    GridFooter *DbGridFooter = nullptr;

    void btnAddClick();
    void BtnEditClick();
    void DbGridDblClick();
    void btnDelClick();
    void btnSaleClick();
    void btnFindClick();

    RowTableModel<CouponMovement> *movements() const { return m_movements; }
    // The stock the footer shows.
    qint64 stock() const { return m_stock; }

protected:
    void loadPieces() override;
    void showPieceFooter() override;

private:
    // The movement of the grid's current row; -1 when there is none.
    int currentMovement() const;

    RowTableModel<CouponMovement> *m_movements = nullptr;
    qint64 m_stock = 0;
};

} // namespace lumba::customer
