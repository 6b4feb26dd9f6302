/*
 * A pop-up that shows one goods item's stock in each warehouse. The item comes from GoodsID, and
 * the hotel comes from the session. The delete and save buttons are hidden, and the first tab
 * holds a read-only grid.
 */
#include "stock/ui/UntCK_GoodsByGoodsID.h"
#include "core/DataModules.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

TFrmCK_GoodsByGoodsID::TFrmCK_GoodsByGoodsID(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_GoodsByGoodsID"));
    setWindowTitle(QStringLiteral("货品在仓库的分布情况"));
    resize(720, 460);
    // Hiding these buttons leaves the pop-up with no delete or save action.
    btnDel->hide();
    BtnSave->hide();
    pgc->setTabText(0, QStringLiteral("某个货品在分仓的库存明细表"));
    auto *layout = new QVBoxLayout(TabSheet1);
    grid = makeRowGrid(TabSheet1, QStringLiteral("grid"));
    // Stock is shown with two decimals, and each row is keyed by its warehouse name.
    m_model = new RowTableModel<GoodsSpreadRow>(
        {{QStringLiteral("货品编码"), [](const GoodsSpreadRow &g) -> Cell { return g.GoodsID; }},
         {QStringLiteral("品名规格"), [](const GoodsSpreadRow &g) -> Cell { return g.GoodsName; }},
         {QStringLiteral("单位"), [](const GoodsSpreadRow &g) -> Cell { return g.UnitID; }},
         {QStringLiteral("仓库"), [](const GoodsSpreadRow &g) -> Cell { return g.WarehouseName; }},
         {QStringLiteral("实际库存"), [](const GoodsSpreadRow &g) -> Cell { return g.RealNumber.toString(2); }}},
        [](const GoodsSpreadRow &g) { return g.WarehouseName; }, this);
    grid->setModel(m_model);
    // Widens the section at index ColGoodsName.
    grid->horizontalHeader()->resizeSection(ColGoodsName, 200);
    layout->addWidget(grid);
}

// GoodsID is read only here, so the caller must set it before the window is first shown.
void TFrmCK_GoodsByGoodsID::firstShow()
{
    QList<GoodsSpreadRow> rows;
    // rows stays empty unless the lambda completes, and the grid then shows no rows.
    runQuietly(QStringLiteral("goods distribution"),
               [&] { rows = goodsDistribution(db(), GoodsID, context().session.hotelId()); });
    m_model->setRows(rows);
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsByGoodsID.cpp"
