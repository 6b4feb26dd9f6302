#pragma once

#include "core/Money.h"
#include "core/ui/GridColumns.h"

#include <QString>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;
class QWidget;

namespace lumba {
class AppContext;
class GridFooter;
}

namespace lumba::stock {

// What the stock views and reports build their windows from.

// A column showing a text member of the row.
template <typename Row>
RowColumn<Row> textOf(const QString &caption, QString Row::*member)
{
    return {caption, [member](const Row &r) -> Cell { return r.*member; }};
}

// A figure of the row with a fixed number of decimals, right-aligned.
template <typename Row>
RowColumn<Row> figureOf(const QString &caption, std::function<Money(const Row &)> get, int decimals)
{
    return figureColumn<Row>(caption, std::move(get), {}, decimals);
}
template <typename Row>
RowColumn<Row> figureOf(const QString &caption, Money Row::*member, int decimals)
{
    return figureColumn<Row>(caption, [member](const Row &r) { return r.*member; }, {}, decimals);
}

// A read-only grid of whole rows over the model.
QTableView *stockReportGrid(QWidget *parent, const QString &objectName);

// A titled box around a widget (a tree, a grid with its footer).
QGroupBox *stockBox(const QString &caption, QWidget *parent, QWidget *content, QWidget *below = nullptr);

// The code and name boxes of a list's local search, under their caption
// ("物品查找>>" in the reports); the row they stand in is returned.
struct GoodsSearchBoxes
{
    QWidget *row = nullptr;
    QLineEdit *EdtGoodsID = nullptr;
    QLineEdit *EdtGoodsName = nullptr;
};
GoodsSearchBoxes goodsSearchBoxes(QWidget *parent, const QString &caption, const QString &codeLabel,
                                  const QString &nameLabel);

// A date box as the stock windows show dates: yyyy-MM-dd, with a calendar.
QDateEdit *dateBox(QWidget *parent, const QString &objectName);

// The footer of a grid whose amount column sums up: "金额合计" under the
// column before it, the sum with two decimals under it.
void showAmountFooter(GridFooter *footer, int columns, int amountColumn, Money total);

// The source row of a sorted grid's current row, the first shown when none
// is current; -1 when the grid shows nothing.
int currentSourceRow(const QTableView *grid, const QSortFilterProxyModel *sorted);

// The print preview of a stock bill of the kind.
void previewStockBill(AppContext &ctx, QWidget *parent, const QString &billType, const QString &billId);

} // namespace lumba::stock
