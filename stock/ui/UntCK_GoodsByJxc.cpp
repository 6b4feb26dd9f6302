/*
 * Builds the goods summary window on top of MovementWindow. This file supplies the column set, the
 * goods type tree, the report rows and the caption texts through the overrides MovementWindow
 * calls. The tree, the period and the grid stay with the base window.
 */
#include "stock/ui/UntCK_GoodsByJxc.h"
#include "core/DataModules.h"
#include "stock/GoodsMaster.h"
#include "stock/StockViews.h"

#include <QGroupBox>
#include <QTreeWidget>

namespace lumba::stock {

namespace {

// Columns are concatenated in list order: the head columns, five inbound kinds under 入库, the
// inbound totals, six outbound kinds under 出库, the outbound totals, and last the closing block
// with the 盘点盈亏 stock-take column.
QList<MovementWindow::Column> goodsSummaryColumns()
{
    const QString in = QStringLiteral("入库");
    const QString out = QStringLiteral("出库");
    return movementHeadColumns()
           + QList<MovementWindow::Column>{movementColumn(QStringLiteral("采购入库"), in, MovementColumn::InCg),
                                           movementColumn(QStringLiteral("出品部直拨"), in, MovementColumn::InZbd),
                                           movementColumn(QStringLiteral("分店拨入"), in, MovementColumn::InFddb),
                                           movementColumn(QStringLiteral("总店拨入"), in, MovementColumn::InFdsq),
                                           movementColumn(QStringLiteral("退料入库"), in, MovementColumn::InTl)}
           + movementInTotals()
           + QList<MovementWindow::Column>{movementColumn(QStringLiteral("楼面销售"), out, MovementColumn::OutBtxs),
                                           movementColumn(QStringLiteral("消耗出库"), out, MovementColumn::OutXh, true),
                                           movementColumn(QStringLiteral("领料出库"), out, MovementColumn::OutNl),
                                           movementColumn(QStringLiteral("报损出库"), out, MovementColumn::OutBs),
                                           movementColumn(QStringLiteral("退货出库"), out, MovementColumn::OutCt),
                                           movementColumn(QStringLiteral("分店拨出"), out, MovementColumn::OutFddb)}
           + movementOutTotals() + movementClosing(QStringLiteral("盘点盈亏"));
}

} // namespace

// The base gets the window's object name, the tree caption 货品类别 and the full column list at
// construction, so the columns are fixed for the window's life.
TFrmCK_GoodsByJxc::TFrmCK_GoodsByJxc(AppContext &ctx, QWidget *parent)
    : MovementWindow(ctx, parent, QStringLiteral("TFrmCK_GoodsByJxc"), QStringLiteral("货品类别"), goodsSummaryColumns())
{
}

void TFrmCK_GoodsByJxc::firstShow()
{
    // The base runs first, so the grid box title set next is the last one written.
    MovementWindow::firstShow();
    gridBox->setTitle(QStringLiteral("货品库存汇总明细"));
}

QList<TreeNode> TFrmCK_GoodsByJxc::treeNodes()
{
    // The whole goods type tree is hung under one root node keyed HPLB and labelled 按货品类别分类.
    return underRoot(QStringLiteral("HPLB"), QStringLiteral("按货品类别分类"),
                     GoodsMaster(db(), context().session, context().clock).typeTree(TypeTree::TypeEditor));
}

void TFrmCK_GoodsByJxc::expandTree()
{
    // The root and the top-level types open.
    if (QTreeWidgetItem *root = tv->topLevelItem(0)) {
        // Only the root and its direct children are opened; deeper types stay closed, and an empty
        // tree is left alone.
        root->setExpanded(true);
        for (int i = 0; i < root->childCount(); ++i)
            root->child(i)->setExpanded(true);
    }
}

QList<MovementRow> TFrmCK_GoodsByJxc::report(const QString &key, const QString &start, const QString &end)
{
    // key is the chosen node's key, and start and end are the period, passed through unchanged.
    return goodsMovements(db(), key, start, end);
}

QString TFrmCK_GoodsByJxc::captionFor(const QString &nodeText) const
{
    // For example, a node named 蔬菜 gives the caption 蔬菜货品库存.
    return nodeText + QStringLiteral("货品库存");
}

QString TFrmCK_GoodsByJxc::titleFor(const QString &nodeText) const
{
    // For example, 蔬菜 gives the print title 蔬菜货品汇总表.
    return nodeText + QStringLiteral("货品汇总表");
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsByJxc.cpp"
