/*
 * Builds the pieces that the stock views and reports put their windows together from. Each is a
 * free function that creates widgets under the given parent, so Qt's parent ownership frees them,
 * and none keeps state between calls. Besides the widget factories, it maps a sorted grid's
 * current row back to its model and opens the shared report window for one bill.
 */
#include "stock/ui/StockReportWidgets.h"
#include "core/ui/GridFooter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/reports/UntRpt_PubReport.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

QTableView *stockReportGrid(QWidget *parent, const QString &objectName)
{
    QTableView *grid = makeRowGrid(parent, objectName, 30);
    grid->horizontalHeader()->setMinimumHeight(32);
    // Interactive lets the user drag column widths. Callers set the starting widths with
    // resizeColumnsToContents after filling.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return grid;
}

QGroupBox *stockBox(const QString &caption, QWidget *parent, QWidget *content, QWidget *below)
{
    auto *box = new QGroupBox(caption, parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    // Stretch 1 gives the content all the spare height, and the optional widget below keeps its
    // own height.
    layout->addWidget(content, 1);
    if (below)
        layout->addWidget(below);
    return box;
}

GoodsSearchBoxes goodsSearchBoxes(QWidget *parent, const QString &caption, const QString &codeLabel,
                                  const QString &nameLabel)
{
    GoodsSearchBoxes b;
    b.row = new QWidget(parent);
    auto *layout = new QHBoxLayout(b.row);
    layout->setContentsMargins(0, 0, 0, 0);
    // An empty caption adds no label, so the row starts with the code label.
    if (!caption.isEmpty())
        layout->addWidget(new QLabel(caption, b.row));
    layout->addWidget(new QLabel(codeLabel, b.row));
    b.EdtGoodsID = new QLineEdit(b.row);
    b.EdtGoodsID->setObjectName(QStringLiteral("EdtGoodsID"));
    b.EdtGoodsID->setMinimumHeight(32);
    b.EdtGoodsID->setMaximumWidth(160);
    layout->addWidget(b.EdtGoodsID);
    layout->addWidget(new QLabel(nameLabel, b.row));
    b.EdtGoodsName = new QLineEdit(b.row);
    b.EdtGoodsName->setObjectName(QStringLiteral("EdtGoodsName"));
    b.EdtGoodsName->setMinimumHeight(32);
    b.EdtGoodsName->setMaximumWidth(200);
    layout->addWidget(b.EdtGoodsName);
    // The trailing stretch keeps both boxes packed on the left at their maximum widths.
    layout->addStretch(1);
    return b;
}

QDateEdit *dateBox(QWidget *parent, const QString &objectName)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(objectName);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setMinimumHeight(32);
    return d;
}

void showAmountFooter(GridFooter *footer, int columns, int amountColumn, Money total)
{
    QStringList texts;
    for (int c = 0; c < columns; ++c)
        texts << QString();
    // The label goes in the column before the amount. For example, with 8 columns and amountColumn
    // 5 the list holds 8 texts: the label at index 4, the total at index 5 and the rest empty.
    texts[amountColumn - 1] = QStringLiteral("金额合计");
    texts[amountColumn] = total.toString(2);
    footer->setTexts(texts);
}

int currentSourceRow(const QTableView *grid, const QSortFilterProxyModel *sorted)
{
    // Checked first, because on an empty proxy the fallback index(0, 0) would be invalid.
    if (sorted->rowCount() == 0)
        return -1;
    QModelIndex i = grid->currentIndex();
    if (!i.isValid())
        i = sorted->index(0, 0);
    return sorted->mapToSource(i).row();
}

void previewStockBill(AppContext &ctx, QWidget *parent, const QString &billType, const QString &billId)
{
    TFrmRpt_PubReport report(ctx, parent);
    report.ReportKind = billType;
    report.BillID = billId;
    report.ShowModal();
}

} // namespace lumba::stock
