/*
 * Shows the stock of goods of the type chosen in the type tree, with book stock, moving-average
 * price and amount per goods. On first show it books the cost warehouse and today's item-to-goods
 * split, fills the tree, selects the first type and lists it. After that, each tree choice
 * replaces the list through nodeChosen.
 */
#include "stock/ui/UntCK_Stockpile.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "stock/CkItemToGoodsCleft.h"
#include "stock/GoodsMaster.h"
#include "stock/ui/StockReportWidgets.h"
#include "stock/ui/StockTrees.h"

#include <QSignalBlocker>
#include <QTreeWidget>

namespace lumba::stock {

namespace {

// The amount column is not stored; it is computed per row by StockpileRow::value().
QList<RowColumn<StockpileRow>> goodsViewColumns()
{
    return {textOf(QStringLiteral("货品编码"), &StockpileRow::GoodsID),
            textOf(QStringLiteral("品名规格"), &StockpileRow::GoodsName),
            textOf(QStringLiteral("单位"), &StockpileRow::UnitID),
            figureOf(QStringLiteral("帐面库存"), &StockpileRow::RealNumber, 4),
            figureOf(QStringLiteral("移动加权价"), &StockpileRow::NowAvgPrice, 4),
            figureOf<StockpileRow>(QStringLiteral("金额"), [](const StockpileRow &r) { return r.value(); }, 4)};
}

} // namespace

TFrmCK_Stockpile::TFrmCK_Stockpile(AppContext &ctx, QWidget *parent)
    : StockViewWindow(ctx, parent, QStringLiteral("货品库存"), QStringLiteral("货品类别结构"), goodsViewColumns(),
                      ColSumMoney)
{
    setObjectName(QStringLiteral("TFrmCK_Stockpile"));
    setWindowTitle(QStringLiteral("货品库存"));
}

void TFrmCK_Stockpile::firstShow()
{
    TCkItemToGoodsCleft cleft(db(), context().session, context().clock);
    // A failure of either step is in the log; the view opens regardless.
    if (runQuietly(QStringLiteral("cost warehouse"), [&] { cleft.EnsureCostWarehouse(); }))
        cleft.SplitItemsToGoods(context().clock.today().toString(QStringLiteral("yyyy-MM-dd")));
    runQuietly(QStringLiteral("goods stock view"), [&] {
        const QList<TreeNode> nodes = GoodsMaster(db(), context().session, context().clock).typeTree(TypeTree::TypeEditor);
        QList<QTreeWidgetItem *> items;
        {
            // Blocking the tree's signals while it fills and while the first item is selected
            // keeps the selection from calling nodeChosen early; the single list() below does the
            // first load instead.
            const QSignalBlocker quiet(tv);
            items = fillStockTree(tv, nodes);
        }
        // On an empty tree the type stays empty and list() still runs, with an empty type id.
        if (!items.isEmpty()) {
            m_typeID = nodes.first().key;
            m_typeName = nodes.first().text;
            const QSignalBlocker quiet(tv);
            tv->setCurrentItem(items.first());
        }
        list();
    });
}

void TFrmCK_Stockpile::list()
{
    setLoaded(goodsStockOfType(db(), context().session.hotelId(), m_typeID));
}

bool TFrmCK_Stockpile::nodeChosen(const QString &key, const QString &text)
{
    // The type id must be set before list(), which reads it; the name is needed only for the print
    // title.
    m_typeID = key;
    list();
    m_typeName = text;
    return true;
}

QString TFrmCK_Stockpile::printTitle() const
{
    // For example, the type "原料" gives the title "原料的货品库存表".
    return m_typeName + QStringLiteral("的货品库存表");
}

} // namespace lumba::stock

#include "moc_UntCK_Stockpile.cpp"
