/*
 * Shows the stock of one warehouse chosen in a tree built from the operator's branch warehouses
 * plus the production-department root. First show books today's item-to-goods split and fills and
 * expands the tree without choosing anything, so the list stays empty until the operator picks a
 * node. Choosing a node that is not a warehouse leaves the list as it was.
 */
#include "stock/ui/UntCK_StockpileByWarehouse.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "stock/CkItemToGoodsCleft.h"
#include "stock/StockSettings.h"
#include "stock/ui/StockReportWidgets.h"
#include "stock/ui/StockTrees.h"

#include <QSignalBlocker>
#include <QTreeWidget>

namespace lumba::stock {

namespace {

QList<RowColumn<StockpileRow>> warehouseViewColumns()
{
    return {textOf(QStringLiteral("货品编码"), &StockpileRow::GoodsID),
            textOf(QStringLiteral("品名规格"), &StockpileRow::GoodsName),
            textOf(QStringLiteral("货品种类"), &StockpileRow::GoodsTypeName),
            textOf(QStringLiteral("单位"), &StockpileRow::UnitID),
            figureOf(QStringLiteral("帐面库存"), &StockpileRow::RealNumber, 4),
            figureOf(QStringLiteral("移动加权价"), &StockpileRow::NowAvgPrice, 4),
            figureOf<StockpileRow>(QStringLiteral("金额"), [](const StockpileRow &r) { return r.value(); }, 4)};
}

} // namespace

TFrmCK_StockpileByWarehouse::TFrmCK_StockpileByWarehouse(AppContext &ctx, QWidget *parent)
    : StockViewWindow(ctx, parent, QStringLiteral("分仓库存"), QStringLiteral("仓库分类"), warehouseViewColumns(),
                      ColNowSumMoney)
{
    setObjectName(QStringLiteral("TFrmCK_StockpileByWarehouse"));
    setWindowTitle(QStringLiteral("分仓库存"));
}

void TFrmCK_StockpileByWarehouse::firstShow()
{
    // The split runs outside runQuietly, unlike the tree load below, so a failure in it is not
    // absorbed here.
    TCkItemToGoodsCleft(db(), context().session, context().clock)
        .SplitItemsToGoods(context().clock.today().toString(QStringLiteral("yyyy-MM-dd")));
    runQuietly(QStringLiteral("stock by warehouse view"), [&] {
        // withProductionRoot adds the production-department warehouses to the warehouse tree of
        // the session's hotel.
        const QList<TreeNode> nodes = withProductionRoot(
            db(), StockSettings(db(), context().session, context().clock).warehouseTree(context().session.hotelId()));
        // Signals stay blocked while the tree fills, so no node is chosen and nothing is loaded
        // until the operator clicks.
        const QSignalBlocker quiet(tv);
        fillStockTree(tv, nodes);
        tv->expandAll();
    });
}

bool TFrmCK_StockpileByWarehouse::nodeChosen(const QString &key, const QString &text)
{
    // The key is recorded even for nodes that load nothing, so currentKey() always reports the
    // last node clicked.
    m_key = key;
    // A key ending in "Corp", or equal to "CPBM", loads nothing and returns false. setLoaded is
    // not called, so the list keeps its earlier rows.
    if (key.endsWith(QLatin1String("Corp")) || key == QLatin1String("CPBM"))
        return false;
    setLoaded(warehouseStock(db(), context().session.hotelId(), key));
    // The name is set only after a load, so the print title follows the warehouse actually listed.
    m_warehouseName = text;
    return true;
}

QString TFrmCK_StockpileByWarehouse::printTitle() const
{
    // For example, the warehouse "主仓" gives the title "主仓的货品库存表".
    return m_warehouseName + QStringLiteral("的货品库存表");
}

} // namespace lumba::stock

#include "moc_UntCK_StockpileByWarehouse.cpp"
