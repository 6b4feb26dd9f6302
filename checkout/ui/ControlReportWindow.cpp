#include "checkout/ui/ControlReportWindow.h"

#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"
#include "frontdesk/ui/ConsoleWidgets.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

TitleSortedGrid::TitleSortedGrid(QTableView *grid, QAbstractItemModel *source) : QObject(grid), m_grid(grid)
{
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(source);
    // Money and numbers sort by value, texts as texts.
    m_sorted->setSortRole(Qt::EditRole);
    grid->setModel(m_sorted);
    QHeaderView *header = grid->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionClicked, this, &TitleSortedGrid::titleClicked);
}

int TitleSortedGrid::currentSourceRow() const
{
    if (m_sorted->rowCount() == 0)
        return -1;
    QModelIndex i = m_grid->currentIndex();
    if (!i.isValid())
        i = m_sorted->index(0, 0);
    return m_sorted->mapToSource(i).row();
}

void TitleSortedGrid::titleClicked(int column)
{
    if (column != m_column) {
        m_column = column;
        m_order = Qt::AscendingOrder;
    } else if (m_order == Qt::AscendingOrder) {
        m_order = Qt::DescendingOrder;
    } else {
        m_column = -1;
    }
    QHeaderView *header = m_grid->horizontalHeader();
    if (m_column < 0) {
        m_sorted->sort(-1);
        header->setSortIndicatorShown(false);
        return;
    }
    m_sorted->sort(m_column, m_order);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(m_column, m_order);
}

QString quantityFooter(const QList<orders::OrderLine> &lines)
{
    double sum = 0;
    for (const orders::OrderLine &l : lines)
        sum += l.Number;
    return QStringLiteral("合计  数量: ") + QString::number(sum, 'g', 12);
}

QTableView *controlGrid(QWidget *parent, const QString &name, QAbstractItemModel *model)
{
    QTableView *g = makeRowGrid(parent, name, 28);
    if (model)
        g->setModel(model);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setStretchLastSection(true);
    g->horizontalHeader()->setMinimumHeight(32);
    return g;
}

QGroupBox *controlBox(const QString &caption, QWidget *parent, QWidget *content, QLabel *footer)
{
    auto *b = new QGroupBox(caption, parent);
    auto *l = new QVBoxLayout(b);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(content, 1);
    if (footer)
        l->addWidget(footer);
    return b;
}

QLabel *controlFooter(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    l->setMinimumHeight(28);
    return l;
}

ControlReportWindow::ControlReportWindow(AppContext &ctx, QWidget *parent, const QString &title)
    : TFrmPub_UntRightMain(ctx, parent)
{
    setWindowTitle(title);
    setEscapeCloses(true);
    for (QPushButton *b : {btnAdd, btnDel, BtnSave})
        b->hide();
    BarInserter bar(Panel1, BtnExit);
    bar.label(QStringLiteral("营业日"));
    EdtOpenDate = bar.date("EdtOpenDate", QDate());
    SBtnSearch = bar.button("SBtnSearch", QStringLiteral("查询"), 72);
    btnPrint = bar.button("btnPrint", QStringLiteral("打印"), 72);
    btnExport = bar.button("btnExport", QStringLiteral("导出"), 72);
    resize(1000, 660);

    connect(SBtnSearch, &QPushButton::clicked, this, &ControlReportWindow::SBtnSearchClick);
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExport, &QPushButton::clicked, this, &ControlReportWindow::btnExportClick);
}

QString ControlReportWindow::pickedDay() const
{
    return EdtOpenDate->date().toString(QStringLiteral("yyyy-MM-dd"));
}

void ControlReportWindow::firstShow()
{
    if (!frontdesk::takeBusinessDate(*this))
        return;
    EdtOpenDate->setDate(QDate::fromString(BuziDate, QStringLiteral("yyyy-MM-dd")));
    SBtnSearchClick();
}

void ControlReportWindow::SBtnSearchClick()
{
    const QString day = pickedDay();
    m_shownDay = day;
    if (!runScreenAction(prompter(), controlReportFailureText(), [&] { load(day); }))
        clear();
}

QString ControlReportWindow::btnPrintClick()
{
    return previewGrid(context(), this, *printedGrid(), {m_shownDay + printedName(), QString()});
}

void ControlReportWindow::btnExportClick()
{
    ExportGridToFile(printedGrid());
}

} // namespace lumba
