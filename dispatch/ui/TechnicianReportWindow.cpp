/*
 * Implements the frame that the technician reports derive from. The constructor hides the frame's
 * add, delete and save buttons and inserts the period, an optional name box and the search, print
 * and export buttons into the top panel. A derived constructor calls addPage once per grid. Each
 * page keeps its grid, a print callback and, optionally, a footer grid with the callback that
 * gives its texts. A search click builds a TechnicianSearch and runs the derived runSearch inside
 * runScreenAction. It then records the period for printing, and fitPages refreshes the footers and
 * widths; print and export work on the current tab's page.
 */
#include "dispatch/ui/TechnicianReportWindow.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/ui/DispatchPrinting.h"

#include <algorithm>

#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

using namespace dispatch;

namespace {

// The footer under a page's grid: one line of texts, one per column of the
// grid, the first two centred and the sums right-aligned.
RowTableModel<QStringList> *footerModel(int columns, QObject *parent)
{
    // One column per grid column, with an empty caption. Cell c is texts.value(c), so a list
    // shorter than the column count leaves the remaining cells blank instead of failing.
    QList<RowTableModel<QStringList>::Column> out;
    for (int c = 0; c < columns; ++c)
        out << RowTableModel<QStringList>::Column{QString(), [c](const QStringList &texts) -> Cell { return texts.value(c); },
                                                  {}, {}, {},
                                                  c < 2 ? Qt::Alignment(Qt::AlignCenter) : Qt::AlignRight | Qt::AlignVCenter};
    auto *m = new RowTableModel<QStringList>(out, {}, parent);
    // Starts with one empty row, so a footer line shows blank before the first search.
    m->setRows({QStringList()});
    return m;
}

} // namespace

TechnicianReportWindow::TechnicianReportWindow(AppContext &ctx, QWidget *parent, const QString &dateCaption,
                                               const QString &nameCaption)
    : TFrmPub_UntRightMain(ctx, parent)
{
    // These frame buttons have no use in a report window.
    for (QPushButton *b : {btnAdd, btnDel, BtnSave})
        b->hide();
    BarInserter bar(Panel1, BtnExit);
    bar.label(dateCaption);
    dtpFrom = bar.date("dtpFrom", ctx.clock.today());
    bar.label(QStringLiteral("至"));
    dtpTo = bar.date("dtpTo", ctx.clock.today());
    // With an empty nameCaption no name box is made; EdtName stays null and search() leaves the
    // name unset.
    if (!nameCaption.isEmpty()) {
        bar.label(nameCaption);
        EdtName = bar.edit("EdtName", 80);
    }
    btnSearch = bar.button("btnSearch", QStringLiteral("查询"), 72);
    btnPrint = bar.button("btnPrint", QStringLiteral("打印"), 72);
    btnExport = bar.button("btnExport", QStringLiteral("导出"), 72);
    resize(1000, 640);

    connect(btnSearch, &QPushButton::clicked, this, &TechnicianReportWindow::btnSearchClick);
    connect(btnPrint, &QPushButton::clicked, this, &TechnicianReportWindow::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TechnicianReportWindow::btnExportClick);
}

QTableView *TechnicianReportWindow::addPage(const QString &caption, const QString &gridName, QAbstractItemModel *model,
                                            std::function<ReportData()> print, std::function<QStringList()> footer)
{
    // The first page is the frame's own.
    QWidget *page = m_pages.isEmpty() ? TabSheet1 : new QWidget(pgc);
    auto *lay = new QVBoxLayout(page);
    auto *grid = new QTableView(page);
    grid->setObjectName(gridName);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(grid);
    QTableView *footerGrid = nullptr;
    if (footer) {
        footerGrid = new QTableView(page);
        footerGrid->setObjectName(gridName + QStringLiteral("Footer"));
        // The footer takes the main model's column count as it is now. The footer model is
        // parented to footerGrid, which owns it.
        footerGrid->setModel(footerModel(model->columnCount(), footerGrid));
        footerGrid->horizontalHeader()->hide();
        footerGrid->verticalHeader()->hide();
        footerGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        footerGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        footerGrid->setSelectionMode(QAbstractItemView::NoSelection);
        footerGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        footerGrid->setFocusPolicy(Qt::NoFocus);
        // Exactly one row tall, plus the frame on top and bottom, since the footer never scrolls
        // vertically.
        footerGrid->setFixedHeight(footerGrid->verticalHeader()->defaultSectionSize() + 2 * footerGrid->frameWidth());
        QFont bold = footerGrid->font();
        bold.setBold(true);
        footerGrid->setFont(bold);
        lay->addWidget(footerGrid);
        // The footer keeps the grid's column widths and scroll position.
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, footerGrid,
                [footerGrid](int column, int, int width) { footerGrid->setColumnWidth(column, width); });
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, footerGrid->horizontalScrollBar(),
                &QScrollBar::setValue);
    }
    if (m_pages.isEmpty())
        pgc->setTabText(0, caption);
    else
        pgc->addTab(page, caption);
    m_pages << Page{grid, std::move(print), footerGrid, std::move(footer)};
    return grid;
}

dispatch::TechnicianSearch TechnicianReportWindow::search() const
{
    TechnicianSearch s;
    s.period.from = dtpFrom->date().toString(QStringLiteral("yyyy-MM-dd"));
    s.period.to = dtpTo->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (EdtName)
        s.name = EdtName->text().trimmed();
    return s;
}

QStringList TechnicianReportWindow::pageFooter(int page) const
{
    // QList::value gives a default Page, with null grids, for an index out of range, so an unknown
    // page answers an empty list.
    const Page p = m_pages.value(page);
    QStringList out;
    if (!p.footerGrid)
        return out;
    for (int c = 0; c < p.footerGrid->model()->columnCount(); ++c)
        out << p.footerGrid->model()->index(0, c).data().toString();
    return out;
}

void TechnicianReportWindow::fitPages()
{
    for (const Page &p : m_pages) {
        if (p.footerGrid) {
            // The cast holds because every footer grid gets its model from footerModel. The footer
            // callback runs again after each search, so the sums follow the new rows.
            static_cast<RowTableModel<QStringList> *>(p.footerGrid->model())->setRows({p.footer()});
        }
        // Widths are fitted to the new contents, with 68 pixels as the least width of any column.
        p.grid->resizeColumnsToContents();
        for (int c = 0; c < p.grid->model()->columnCount(); ++c)
            p.grid->setColumnWidth(c, std::max(p.grid->columnWidth(c), 68));
    }
}

void TechnicianReportWindow::btnSearchClick()
{
    // The search is read before the action. If runSearch throws, the later steps are skipped, so
    // m_lastPeriod keeps the period of the last search that succeeded, and the print headings
    // match the rows on screen.
    const TechnicianSearch s = search();
    runScreenAction(prompter(), QStringLiteral("查询失败!"), [&] {
        runSearch(db(), s);
        m_lastPeriod = s.period;
        fitPages();
    });
}

ReportData TechnicianReportWindow::currentPageReport() const
{
    const int page = pgc->currentIndex();
    // currentIndex is -1 when the tab widget has no tabs; that case, and any index without a page,
    // gives an empty ReportData.
    return page >= 0 && page < m_pages.size() ? m_pages.at(page).print() : ReportData();
}

void TechnicianReportWindow::btnPrintClick()
{
    const ReportData data = currentPageReport();
    // The print job takes its title from the current tab's caption.
    printReportJob(context(), data, QString(), pgc->tabText(pgc->currentIndex()), this);
}

void TechnicianReportWindow::btnExportClick()
{
    // pageGrid returns null for an index without a page, and then nothing is exported.
    if (QTableView *grid = pageGrid(pgc->currentIndex()))
        ExportGridToFile(grid->model());
}

} // namespace lumba

#include "moc_TechnicianReportWindow.cpp"
