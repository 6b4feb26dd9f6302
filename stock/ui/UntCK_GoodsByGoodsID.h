#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/StockPicks.h"

class QTableView;

namespace lumba::stock {

// Where one goods item is stocked ("货品在仓库的分布情况"): its stock other
// than 0 in each warehouse of the operator's store and its branches.
class TFrmCK_GoodsByGoodsID : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsByGoodsID(AppContext &ctx, QWidget *parent = nullptr);

    QString GoodsID;

    enum Col { ColGoodsID, ColGoodsName, ColUnitID, ColWarehouseName, ColRealNumber };
    QTableView *grid = nullptr;
    const RowTableModel<GoodsSpreadRow> &rows() const { return *m_model; }

protected:
    void firstShow() override;

private:
    RowTableModel<GoodsSpreadRow> *m_model = nullptr;
};

} // namespace lumba::stock
