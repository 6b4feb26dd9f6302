/*
 * A warehouse stock summary built on MovementWindow. This file supplies the column layout, while
 * the overrides provide the warehouse tree and the query for a node and period. They also set the
 * captions and titles. The base class drives when each override is called.
 */
#include "stock/ui/UntCK_GoodsByCk.h"
#include "core/DataModules.h"
#include "stock/StockViews.h"

#include <QGroupBox>
#include <QTreeWidget>

namespace lumba::stock {

namespace {

// The columns run in this order: the head columns, six receipt kinds, the receipt totals, seven
// issue kinds, the issue totals, and then the closing columns labelled "盘点".
QList<MovementWindow::Column> warehouseSummaryColumns()
{
    const QString in = QStringLiteral("入库");
    const QString out = QStringLiteral("出库");
    return movementHeadColumns()
           + QList<MovementWindow::Column>{movementColumn(QStringLiteral("仓库入库"), in, MovementColumn::InCg),
                                           movementColumn(QStringLiteral("直拨单"), in, MovementColumn::InZbd),
                                           movementColumn(QStringLiteral("调拨入库"), in, MovementColumn::InDb),
                                           movementColumn(QStringLiteral("退料入库"), in, MovementColumn::InTl),
                                           movementColumn(QStringLiteral("总店拨入"), in, MovementColumn::InFdsq),
                                           movementColumn(QStringLiteral("分店拨入"), in, MovementColumn::InFddb)}
           + movementInTotals()
           + QList<MovementWindow::Column>{movementColumn(QStringLiteral("采购退货"), out, MovementColumn::OutCt),
                                           movementColumn(QStringLiteral("领料出库"), out, MovementColumn::OutNl),
                                           movementColumn(QStringLiteral("调拨出库"), out, MovementColumn::OutDb),
                                           movementColumn(QStringLiteral("消耗"), out, MovementColumn::OutXh, true),
                                           movementColumn(QStringLiteral("报损"), out, MovementColumn::OutBs),
                                           movementColumn(QStringLiteral("楼面销售"), out, MovementColumn::OutBtxs),
                                           movementColumn(QStringLiteral("分店拨出"), out, MovementColumn::OutFddb)}
           + movementOutTotals() + movementClosing(QStringLiteral("盘点"));
}

} // namespace

TFrmCK_GoodsByCk::TFrmCK_GoodsByCk(AppContext &ctx, QWidget *parent)
    : MovementWindow(ctx, parent, QStringLiteral("TFrmCK_GoodsByCk"), QStringLiteral("仓库分类"), warehouseSummaryColumns())
{
}

// The base firstShow runs first, and the window title and grid box title are set after it.
void TFrmCK_GoodsByCk::firstShow()
{
    MovementWindow::firstShow();
    setTitle(QStringLiteral("仓库库存汇总表"));
    gridBox->setTitle(QStringLiteral("仓库库存汇总明细"));
}

// The tree offers every warehouse.
QList<TreeNode> TFrmCK_GoodsByCk::treeNodes()
{
    return allWarehousesTree(db());
}

void TFrmCK_GoodsByCk::expandTree()
{
    // The whole tree is expanded so sub-warehouses show at once.
    tv->expandAll();
}

// The node key and period bounds go straight to warehouseMovements.
QList<MovementRow> TFrmCK_GoodsByCk::report(const QString &key, const QString &start, const QString &end)
{
    return warehouseMovements(db(), key, start, end);
}

// Appends a fixed suffix to the node text: "Main" gives "Main分析".
QString TFrmCK_GoodsByCk::captionFor(const QString &nodeText) const
{
    return nodeText + QStringLiteral("分析");
}

QString TFrmCK_GoodsByCk::titleFor(const QString &nodeText) const
{
    return nodeText + QStringLiteral("货品汇总表");
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsByCk.cpp"
