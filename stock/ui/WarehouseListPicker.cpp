/*
 * Lets the operator pick one warehouse from CK_Warehouse, ordered by WarehouseID. A failed read,
 * an empty table, a cancelled dialog or an invalid row each give an empty WarehouseChoice.
 */
#include "stock/ui/WarehouseListPicker.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/admin/ChoiceListDialog.h"

namespace lumba::stock {

namespace {

// Columns are read by position: 0 is the ID and 1 is the name.
QList<WarehouseChoice> warehouses(Db &db)
{
    QList<WarehouseChoice> out;
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT WarehouseID, WarehouseName FROM CK_Warehouse ORDER BY WarehouseID")))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

} // namespace

WarehouseChoice WarehouseListPicker::pickWarehouse(AppContext &ctx, QWidget *parent)
{
    const auto rows = screenResult(ctx.prompter, QStringLiteral("操作失败!"), [&] { return warehouses(ctx.db()); });
    // An empty result means the read failed; the picker returns empty without a message of its
    // own.
    if (!rows)
        return {};
    if (rows->isEmpty()) {
        ctx.prompter.information(QStringLiteral("还没有仓库资料!"));
        return {};
    }
    RowTableModel<WarehouseChoice> model(
        {{QStringLiteral("仓库编号"), [](const WarehouseChoice &w) -> Cell { return w.WarehouseID; }},
         {QStringLiteral("仓库名称"), [](const WarehouseChoice &w) -> Cell { return w.WarehouseName; }}},
        [](const WarehouseChoice &w) { return w.WarehouseID; });
    model.setRows(*rows);
    ChoiceListDialog dlg(ctx.prompter, QStringLiteral("请选择仓库"), &model, QStringLiteral("请选定一个仓库!"), parent);
    // The chosen row is checked with isRow before use, so an accepted dialog with no valid row
    // still returns empty.
    if (dlg.exec() != QDialog::Accepted || !model.isRow(dlg.chosenRow))
        return {};
    return model.row(dlg.chosenRow);
}

} // namespace lumba::stock
