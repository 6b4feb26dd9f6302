/*
 * Builds the stock report index from a fixed table of eleven report entries, one left-aligned
 * button per entry in a grid six rows high. A click goes through openStockWindowModal, which
 * checks the operator's right for the entry's window class, builds the window from the registry
 * and shows it modally. The buttons are kept by entry name so button() can find them later.
 */
#include "stock/ui/UntCK_ReportIndex.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::stock {

const QList<StockEntry> &TFrmCK_ReportIndex::entries()
{
    // The table is a function-local static, built on the first call and shared by every later
    // call. Each button's text keeps the caption's leading spaces; openStockWindowModal trims them
    // only for its not-yet-available notice.
    static const QList<StockEntry> list = {
        {"GoodsLastPrice", QStringLiteral("   货品最近进价表"), 161, QStringLiteral("TFrmCK_GoodsLastPrice"), true, 0},
        {"GoodsPriceAnalyse", QStringLiteral("   采购价格分析表"), 161, QStringLiteral("TFrmCK_GoodsPriceAnalyse"), true, 0},
        {"BillFind", QStringLiteral("   仓库单据明细表"), 161, QStringLiteral("TFrmCK_BillFind"), true, 0},
        {"GoodsByCk", QStringLiteral("   仓库进销存分析"), 134, QStringLiteral("TFrmCK_GoodsByCk"), true, 0},
        {"GoodsByJxc", QStringLiteral("   货品进销存分析"), 134, QStringLiteral("TFrmCK_GoodsByJxc"), true, 0},
        {"GoodsByProvider", QStringLiteral("   供应商供货汇总"), 132, QStringLiteral("TFrmCK_GoodsByProvider"), true, 0},
        {"GoodsDetailByProvider", QStringLiteral("   供应商供货明细"), 132, QStringLiteral("TFrmCK_GoodsDetailByProvider"), true, 0},
        {"GoodsByGoods", QStringLiteral("   货品采购汇总表"), 135, QStringLiteral("TFrmCK_GoodsByGoods"), true, 0},
        {"GoodsDetailByGoods", QStringLiteral("   货品采购明细表"), 135, QStringLiteral("TFrmCK_GoodsDetailByGoods"), true, 0},
        {"GoodsByDraw", QStringLiteral("   组织部门领料表"), 137, QStringLiteral("TFrmCK_GoodsByDraw"), true, 0},
        {"GoodsByDrawPerson", QStringLiteral("   部门员工领料表"), 137, QStringLiteral("TFrmCK_GoodsByDrawPerson"), true, 0},
    };
    return list;
}

TFrmCK_ReportIndex::TFrmCK_ReportIndex(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_ReportIndex"));
    setWindowTitle(QStringLiteral("仓库综合分析"));
    // The page control is hidden: the buttons stand on the window itself.
    pgc->hide();
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setSpacing(12);
    int i = 0;
    for (const StockEntry &e : entries()) {
        auto *b = new QPushButton(e.caption, area);
        b->setObjectName(QLatin1String(e.name));
        b->setMinimumSize(200, 44);
        b->setStyleSheet(QStringLiteral("text-align: left;"));
        // The grid fills column by column, six rows per column. For example, i = 6 lands in row 0
        // of column 1, so the eleven entries fill rows 0–5 of column 0 and rows 0–4 of column 1.
        grid->addWidget(b, i % 6, i / 6);
        m_buttons.insert(QLatin1String(e.name), b);
        // The entry is captured by value, so each button keeps its own copy after the loop
        // variable goes out of scope.
        connect(b, &QPushButton::clicked, this, [this, e] { openStockWindowModal(*this, e); });
        ++i;
    }
    // Stretching the empty row 6 and column 2 sends spare space below and to the right, which
    // keeps the buttons packed at the top left.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(2, 1);
    // The area is added only when the base window's layout is a QVBoxLayout; otherwise it stays a
    // child widget outside any layout.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->addWidget(area, 1);
}

QPushButton *TFrmCK_ReportIndex::button(const QString &name) const
{
    // An unknown name gives a null pointer.
    return m_buttons.value(name);
}

} // namespace lumba::stock

#include "moc_UntCK_ReportIndex.cpp"
