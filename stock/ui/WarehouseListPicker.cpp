#include "stock/ui/WarehouseListPicker.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/admin/ChoiceListDialog.h"

namespace lumba::stock {

WarehouseChoice WarehouseListPicker::pickWarehouse(AppContext &ctx, QWidget *parent)
{
    Db &db = ctx.db();
    if (!db.tableExists(QStringLiteral("CK_Warehouse"))) {
        ctx.prompter.information(QStringLiteral("还没有仓库资料!"));
        return {};
    }
    ChoiceListDialog dlg(ctx.prompter, QStringLiteral("请选择仓库"),
                         {{QStringLiteral("WarehouseID"), QStringLiteral("仓库编号")},
                          {QStringLiteral("WarehouseName"), QStringLiteral("仓库名称")}},
                         db.rows(QStringLiteral("SELECT * FROM CK_Warehouse ORDER BY WarehouseID")),
                         QStringLiteral("请选定一个仓库!"), parent);
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return {dlg.chosen.value(QStringLiteral("WarehouseID")).toString(), dlg.chosen.value(QStringLiteral("WarehouseName")).toString()};
}

} // namespace lumba::stock
