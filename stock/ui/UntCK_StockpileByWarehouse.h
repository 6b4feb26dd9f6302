#pragma once

#include "stock/ui/StockViewWindow.h"

namespace lumba::stock {

// The stock-by-warehouse view ("分仓库存"): the stock of the one warehouse
// chosen in the tree of the operator's branch, its sub-branches and their
// warehouses, and the production-department warehouses. Opening it books
// today's recipe consumption first; the list starts empty.
class TFrmCK_StockpileByWarehouse : public StockViewWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_StockpileByWarehouse(AppContext &ctx, QWidget *parent = nullptr);

    enum Col { ColGoodsID, ColGoodsName, ColGoodsTypeName, ColUnitID, ColRealNumber, ColNowAvgPrice, ColNowSumMoney };

    QString currentKey() const { return m_key; }
    QString currentWarehouseName() const { return m_warehouseName; }
    QString printTitle() const override;

protected:
    void firstShow() override;
    bool nodeChosen(const QString &key, const QString &text) override;

private:
    QString m_key;
    QString m_warehouseName;
};

} // namespace lumba::stock
