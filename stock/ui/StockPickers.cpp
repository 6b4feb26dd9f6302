/*
 * Puts the stock's goods and warehouse choice dialogs behind the shared picker interfaces. Each
 * method fills the dialog's public fields, runs it modally, and turns the fields the dialog leaves
 * into a choice value, or into an empty choice when nothing was picked.
 */
#include "stock/ui/StockPickers.h"
#include "stock/ui/UntCK_GoodsChoice.h"
#include "stock/ui/UntCK_WarehouseChoice.h"

namespace lumba::stock {

GoodsChoice StockGoodsPicker::pickGoods(AppContext &ctx, QWidget *parent, const QString &choiceMode,
                                        const WarehouseChoice &warehouse)
{
    TFrmCK_GoodsChoice dlg(ctx, parent);
    dlg.ChoiceMode = choiceMode;
    dlg.WarehouseID = warehouse.WarehouseID;
    dlg.WarehouseName = warehouse.WarehouseName;
    dlg.ShowModal();
    // An empty goods code counts as no choice, whatever the name and unit fields hold.
    if (dlg.GoodsID.isEmpty())
        return {};
    return {dlg.GoodsID, dlg.GoodsName, dlg.UnitID};
}

WarehouseChoice StockWarehousePicker::pickWarehouse(AppContext &ctx, QWidget *parent)
{
    TFrmCK_WarehouseChoice dlg(ctx, parent);
    dlg.ShowModal();
    if (dlg.WarehouseID.isEmpty() || dlg.WarehouseName.isEmpty())
        return {};
    return {dlg.WarehouseID, dlg.WarehouseName, dlg.HotelID};
}

} // namespace lumba::stock
