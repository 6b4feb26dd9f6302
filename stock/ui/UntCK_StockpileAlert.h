#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/StockViews.h"

class QTableView;

namespace lumba::stock {

// The stock alert ("库存报警"): on "上限溢出" the goods whose stock over
// every warehouse lies above their upper limit, on "下限溢出" those below
// their lower limit. Read once when the window opens.
class TFrmCK_StockpileAlert : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCK_StockpileAlert(AppContext &ctx, QWidget *parent = nullptr);

    enum Col { ColGoodsID, ColGoodsName, ColGoodsTypeName, ColUnitID, ColSumRealNumber, ColLimit };

    QWidget *TabSheet2 = nullptr;
    QTableView *UpDataGrid = nullptr;
    QTableView *DownDataGrid = nullptr;
    const RowTableModel<StockpileRow> &upRows() const { return *m_up; }
    const RowTableModel<StockpileRow> &downRows() const { return *m_down; }

    // The goods of the active page's current row over the warehouses.
    void btnAddClick();
    void UpDataGridDblClick();
    void DownDataGridDblClick();
    // Prints the active page's grid; answers the PDF written when printing
    // goes to files.
    QString BtnSaveClick();
    void btnDelClick();
    // Closing: the base window's close, which frees the window with its
    // lists.
    void FormClose(QCloseEvent *e);

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent *e) override { FormClose(e); }

private:
    bool upperPage() const;
    void showGoods(QTableView *grid, const RowTableModel<StockpileRow> &model);

    RowTableModel<StockpileRow> *m_up = nullptr;
    RowTableModel<StockpileRow> *m_down = nullptr;
};

} // namespace lumba::stock
