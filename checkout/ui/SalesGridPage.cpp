/*
 * Stacks a read-only, single-row-selection grid over a bold footer grid of one row, with no
 * margins or spacing between them. The footer's model gets one column per column of the grid's
 * model at construction, each showing the matching entry of a single QStringList, right-aligned.
 * setFooter replaces that list and footerTexts reads it back. The grid's column widths and
 * horizontal scrolling are forwarded to the footer by signals, and fitColumns also copies the
 * widths after fitting them to contents.
 */
#include "checkout/ui/SalesGridPage.h"
#include "core/ui/RowTableModel.h"

#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace lumba {

namespace {

using FooterModel = RowTableModel<QStringList>;

} // namespace

SalesGridPage::SalesGridPage(QWidget *parent, const QString &gridName, QAbstractItemModel *model) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    grid = new QTableView(this);
    grid->setObjectName(gridName);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(30);
    grid->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(grid, 1);

    // The footer: one row of texts, numbers standing right like the grid's.
    QList<FooterModel::Column> columns;
    // texts.value(c) gives an empty string past the end of the list, so a footer of two texts over
    // five columns leaves the last three cells blank.
    for (int c = 0; c < model->columnCount(); ++c)
        columns << FooterModel::Column{QString(), [c](const QStringList &texts) -> Cell { return texts.value(c); }, {}, {},
                                       {}, Qt::AlignRight | Qt::AlignVCenter};
    auto *footerModel = new FooterModel(columns, {}, this);
    // One empty row from the start, so the footer band shows before any totals are set.
    footerModel->setRows({QStringList()});
    footer = new QTableView(this);
    footer->setObjectName(gridName + QStringLiteral("Footer"));
    footer->setModel(footerModel);
    footer->horizontalHeader()->hide();
    footer->verticalHeader()->hide();
    footer->horizontalHeader()->setStretchLastSection(true);
    footer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footer->setSelectionMode(QAbstractItemView::NoSelection);
    footer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    footer->setFocusPolicy(Qt::NoFocus);
    footer->verticalHeader()->setDefaultSectionSize(30);
    // One 30-pixel row, as set just above, plus the frame at top and bottom, so exactly one row
    // fits with no scrolling.
    footer->setFixedHeight(30 + 2 * footer->frameWidth());
    QFont bold = footer->font();
    bold.setBold(true);
    footer->setFont(bold);
    lay->addWidget(footer);
    // Each width change of a grid column is copied to the same footer column, which keeps every
    // total under its column.
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, footer,
            [this](int column, int, int width) { footer->setColumnWidth(column, width); });
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, footer->horizontalScrollBar(), &QScrollBar::setValue);
}

void SalesGridPage::setFooter(const QStringList &texts)
{
    // The cast holds because the footer's model is always the FooterModel made in the constructor.
    static_cast<FooterModel *>(footer->model())->setRows({texts});
}

QStringList SalesGridPage::footerTexts() const
{
    return static_cast<const FooterModel *>(footer->model())->row(0);
}

void SalesGridPage::fitColumns()
{
    grid->resizeColumnsToContents();
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        // Columns narrower than 72 pixels are widened to 72: a column fitted to 40 becomes 72, one
        // at 120 stays at 120. The footer then takes the final width.
        grid->setColumnWidth(c, std::max(grid->columnWidth(c), 72));
        footer->setColumnWidth(c, grid->columnWidth(c));
    }
}

} // namespace lumba

#include "moc_SalesGridPage.cpp"
