#pragma once

#include "core/ui/Pickers.h"

namespace lumba::stock {

// The warehouses in a list to choose from.
class WarehouseListPicker final : public WarehousePicker
{
public:
    WarehouseChoice pickWarehouse(AppContext &ctx, QWidget *parent) override;
};

} // namespace lumba::stock
