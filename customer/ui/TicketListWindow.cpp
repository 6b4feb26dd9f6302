/*
 * Lists ticket or coupon types with their pieces on a first page, and their sales on a second.
 * Here, "pieces" means the rows of the model a subclass passes to setPieceModel. The type tree
 * drives the pieces grid through TVChange, and the filter bar and btnFindTwoClick reload the sales
 * model. Subclasses must call setPieceModel and setPageButtons before the window shows, because
 * FormShow, pgcChange, printing and export use them. Footers show totals and are refreshed from
 * each model's change signals. 打印 and 导出 act on the grid of the current page.
 */
#include "customer/ui/TicketListWindow.h"

#include "customer/ui/CustomerFormParts.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/GridFooter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "customer/CouponList.h"
#include "customer/TicketList.h"
#include "customer/TicketTypes.h"
#include "customer/ui/TicketWidgets.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

// The first column shows the record's ClientName under a family-dependent heading. The count
// column reads ClientLinkValue, with the family's word prefixed to its heading.
QList<RowColumn<TicketSaleRecord>> saleRecordColumns(const QString &word, TicketFamily family)
{
    using R = TicketSaleRecord;
    const QString first = family == TicketFamily::Ticket ? QStringLiteral("套票编号") : QStringLiteral("套券类型");
    return {{first, [](const R &r) -> Cell { return r.ClientName; }},
            {word + QStringLiteral("张数"), [](const R &r) -> Cell { return r.ClientLinkValue; }},
            {QStringLiteral("销售金额"), [](const R &r) -> Cell { return r.SumMoney; }},
            {QStringLiteral("结算方式"), [](const R &r) -> Cell { return r.CheckTypeName; }},
            {QStringLiteral("收款去向"), [](const R &r) -> Cell { return r.AccountName; }},
            {QStringLiteral("日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("经手人"), [](const R &r) -> Cell { return r.Operator; }}};
}

QTableView *ticketListGrid(QWidget *parent, const QString &name)
{
    // Makes the shared row grid, then lets the operator drag column widths.
    QTableView *grid = makeRowGrid(parent, name, 32);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return grid;
}

} // namespace

TicketListWindow::TicketListWindow(AppContext &ctx, QWidget *parent, TicketFamily family)
    : TFrmPub_UntRightMain(ctx, parent), m_family(family)
{
    const QString word = familyCodes(family).word;
    setWindowTitle(word + QStringLiteral("管理"));
    // BtnSave is relabelled as print and connected to BtnSaveClick below.
    BtnSave->setText(QStringLiteral("打印"));
    // btnFind goes before BtnSave and btnExport before BtnExit; btnFind is not connected here.
    btnFind = insertBarButton(Panel1, BtnSave, QStringLiteral("btnFind"), QStringLiteral("查询"));
    btnExport = insertBarButton(Panel1, BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));

    // The first page: the types' tree and the current type's pieces.
    pgc->setTabText(0, word + QStringLiteral("登记"));
    auto *first = new QHBoxLayout(TabSheet1);
    TV = new QTreeWidget(TabSheet1);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderLabel(word + QStringLiteral("类别"));
    TV->setRootIsDecorated(false);
    TV->setFixedWidth(200);
    TV->setStyleSheet(QStringLiteral("QTreeView::item { height: 34px; }"));
    first->addWidget(TV);
    grpPieces = new QGroupBox(TabSheet1);
    grpPieces->setObjectName(QStringLiteral("grpPieces"));
    auto *piecesBox = new QVBoxLayout(grpPieces);
    piecesBox->setSpacing(0);
    // The grid's object name depends on the family.
    dbgPieces = ticketListGrid(grpPieces, family == TicketFamily::Ticket ? QStringLiteral("dbgTicket") : QStringLiteral("DbGrid"));
    piecesBox->addWidget(dbgPieces, 1);
    dbgPiecesFooter = new GridFooter(dbgPieces, grpPieces, QStringLiteral("dbgPiecesFooter"));
    piecesBox->addWidget(dbgPiecesFooter);
    first->addWidget(grpPieces, 1);

    // The second page: the filter and the sales.
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    pgc->addTab(TabSheet2, word + QStringLiteral("销售"));
    auto *second = new QVBoxLayout(TabSheet2);
    auto *filter = new QWidget(TabSheet2);
    filter->setObjectName(QStringLiteral("pnlFilter"));
    auto *filterRow = new QHBoxLayout(filter);
    filterRow->setContentsMargins(0, 0, 0, 0);
    // The filter's controls go in front of the space that takes the rest.
    auto *rest = new QWidget(filter);
    filterRow->addWidget(rest, 1);
    BarInserter bar(filter, rest);
    bar.label(QStringLiteral("销售日期"));
    const QDate today = context().clock.today();
    dtpStart = bar.date("dtpStart", today);
    bar.label(QStringLiteral("-"));
    dtpEnd = bar.date("dtpEnd", today);
    bar.label(word + QStringLiteral("类别"));
    EdtType = ticketTypeEdit(this, filter, &m_typeQuery, family);
    EdtType->setFixedWidth(150);
    bar.add(EdtType);
    bar.label(QStringLiteral("经手人"));
    EdtOperator = bar.edit("EdtOperator", 100);
    btnFindTwo = bar.button("btnFindTwo", QStringLiteral("查询"));
    second->addWidget(filter);
    auto *saleBox = new QVBoxLayout;
    saleBox->setSpacing(0);
    // Rows are keyed by BillID.
    m_sales = new RowTableModel<TicketSaleRecord>(saleRecordColumns(word, family), [](const TicketSaleRecord &r) { return r.BillID; },
                                                  this);
    dbgSale = ticketListGrid(TabSheet2, QStringLiteral("dbgSale"));
    dbgSale->setModel(m_sales);
    dbgSale->setColumnWidth(int(SaleColumn::ClientName), 150);
    dbgSale->setColumnWidth(int(SaleColumn::CreateDate), 140);
    saleBox->addWidget(dbgSale, 1);
    dbgSaleFooter = new GridFooter(dbgSale, TabSheet2, QStringLiteral("dbgSaleFooter"));
    saleBox->addWidget(dbgSaleFooter);
    second->addLayout(saleBox, 1);

    // The sales footer is redone on reset, insert and remove; edits to rows in place don't refresh
    // it.
    connect(m_sales, &QAbstractItemModel::modelReset, this, &TicketListWindow::showSaleFooter);
    connect(m_sales, &QAbstractItemModel::rowsInserted, this, &TicketListWindow::showSaleFooter);
    connect(m_sales, &QAbstractItemModel::rowsRemoved, this, &TicketListWindow::showSaleFooter);
    connect(TV, &QTreeWidget::currentItemChanged, this, [this] { TVChange(); });
    connect(pgc, &QTabWidget::currentChanged, this, &TicketListWindow::pgcChange);
    connect(btnFindTwo, &QPushButton::clicked, this, &TicketListWindow::btnFindTwoClick);
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(btnExport, &QPushButton::clicked, this, &TicketListWindow::btnExportClick);
    // Shows zero totals before any sales are loaded.
    showSaleFooter();
}

// Must be called before the window shows: printing, export and loading pieces go through m_pieces.
void TicketListWindow::setPieceModel(RowModelBase *model)
{
    m_pieces = model;
    dbgPieces->setModel(model);
    const auto footer = [this] { showPieceFooter(); };
    connect(model, &QAbstractItemModel::modelReset, this, footer);
    connect(model, &QAbstractItemModel::rowsInserted, this, footer);
    connect(model, &QAbstractItemModel::rowsRemoved, this, footer);
    // Unlike the sales footer, the pieces footer also follows edits in place.
    connect(model, &QAbstractItemModel::dataChanged, this, footer);
    firstRowCurrentAfterLoad(dbgPieces);
}

// The first-page buttons show only on page 0, and the sale button only on the other page.
void TicketListWindow::setPageButtons(QList<QPushButton *> firstPage, QPushButton *sale)
{
    m_firstPageButtons = std::move(firstPage);
    m_saleButton = sale;
}

void TicketListWindow::firstShow()
{
    FormShow();
}

// Loads types, sales and the filter's type query in one screen action. On failure, whatever was
// not loaded stays empty.
void TicketListWindow::FormShow()
{
    QList<TicketType> types;
    QList<TicketSaleRecord> sales;
    const QDate today = context().clock.today();
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        types = TicketTypes(db(), context().clock, m_family).list();
        // Tickets open with this month's sales, coupons with today's, both
        // by the calendar date the record was made.
        sales = m_family == TicketFamily::Ticket ? TicketList(db()).salesOfMonth(today) : CouponList(db()).salesOfDay(today);
        m_typeQuery->open();
    });
    // Signals are blocked while the tree is cleared and filled, so TVChange does not run for each
    // item.
    TV->blockSignals(true);
    TV->clear();
    for (const TicketType &t : std::as_const(types)) {
        auto *node = new QTreeWidgetItem(TV, {t.CheckTypeName});
        node->setData(0, Qt::UserRole, t.CheckTypeID);
    }
    TV->blockSignals(false);
    // Choosing the first item emits the change, so TVChange runs once. With no types, it is called
    // directly to clear the current type and its pieces.
    if (TV->topLevelItemCount() > 0)
        TV->setCurrentItem(TV->topLevelItem(0));
    else
        TVChange();
    m_sales->setRows(sales);
    dtpStart->setDate(today);
    dtpEnd->setDate(today);
    // Reapplies the button visibility for the page that is current.
    pgcChange(pgc->currentIndex());
}

void TicketListWindow::TVChange()
{
    QTreeWidgetItem *node = TV->currentItem();
    // With no current item, the type ID and name become empty strings.
    CurTypeID = node ? node->data(0, Qt::UserRole).toString() : QString();
    CurTypeName = node ? node->text(0) : QString();
    grpPieces->setTitle(CurTypeName);
    loadPieces();
}

void TicketListWindow::pgcChange(int page)
{
    const bool pieces = page == 0;
    for (QPushButton *b : std::as_const(m_firstPageButtons))
        b->setVisible(pieces);
    if (m_saleButton)
        m_saleButton->setVisible(!pieces);
    // Pieces reload only while the window is visible; before it is shown, FormShow loads them
    // through TVChange.
    if (pieces && isVisible()) {
        grpPieces->setTitle(CurTypeName);
        loadPieces();
    }
}

// Adds up all rows: for example, 3 pieces at 150.00 and 2 at 100.00 give "小计", "5" and "250.00".
void TicketListWindow::showSaleFooter()
{
    qint64 count = 0;
    Money sum;
    for (const TicketSaleRecord &r : m_sales->rows()) {
        count += r.ClientLinkValue;
        sum += r.SumMoney;
    }
    dbgSaleFooter->setTexts({QStringLiteral("小计"), QString::number(count), sum.toString(2)});
}

void TicketListWindow::btnFindTwoClick()
{
    TicketSalesFilter f;
    f.from = dtpStart->date();
    f.to = dtpEnd->date();
    // A type chosen lists the sales of every type of its kind.
    if (const TicketType *t = chosenType(EdtType, m_typeQuery))
        f.kind = t->IsSystem;
    f.operatorName = EdtOperator->text();
    QList<TicketSaleRecord> rows;
    // Rows are replaced only when the query succeeds, so a failed search keeps the earlier list.
    if (runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
            rows = m_family == TicketFamily::Ticket ? TicketList(db()).sales(f) : CouponList(db()).sales(f);
        }))
        m_sales->setRows(rows);
}

// Prints the grid of the current page, titled as the detail list on page 0 and the sales detail
// list otherwise.
QString TicketListWindow::BtnSaveClick()
{
    const bool pieces = pgc->currentIndex() == 0;
    const QString word = familyCodes(m_family).word;
    return previewGrid(context(), this, pieces ? static_cast<const QAbstractItemModel &>(*m_pieces) : *m_sales,
                       {word + (pieces ? QStringLiteral("明细表") : QStringLiteral("销售明细表")), QString()});
}

void TicketListWindow::btnExportClick()
{
    // Exports the model of the current page, chosen as in printing.
    ExportGridToFile(pgc->currentIndex() == 0 ? static_cast<const QAbstractItemModel *>(m_pieces) : m_sales);
}

} // namespace lumba::customer

#include "moc_TicketListWindow.cpp"
