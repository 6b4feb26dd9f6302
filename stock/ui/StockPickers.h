#pragma once

#include "core/ui/Pickers.h"

namespace lumba::stock {

// The goods and warehouse pickers that the stock offers the other areas.
class StockGoodsPicker final : public GoodsPicker
{
public:
    GoodsChoice pickGoods(AppContext &ctx, QWidget *parent, const QString &choiceMode,
                          const WarehouseChoice &warehouse = {}) override;
};

class StockWarehousePicker final : public WarehousePicker
{
public:
    WarehouseChoice pickWarehouse(AppContext &ctx, QWidget *parent) override;
};

} // namespace lumba::stock
