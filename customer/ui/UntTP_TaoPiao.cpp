#include "customer/ui/UntTP_TaoPiao.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/Prompter.h"
#include "core/ui/BarInserter.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/GridFooter.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "customer/TicketCodes.h"
#include "customer/TicketTypes.h"
#include "customer/ui/TicketWidgets.h"
#include "customer/ui/UntTP_TaoPiaoDetail.h"
#include "customer/ui/UntTP_TaoPiaoSaleDetail.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

QList<RowColumn<Ticket>> ticketColumns()
{
    return {{QStringLiteral("套票编号"), [](const Ticket &t) -> Cell { return t.TaoPiaoID; }},
            {QStringLiteral("状态"), [](const Ticket &t) -> Cell { return TicketStatus::caption(t.Status); }},
            {QStringLiteral("开始日期"), [](const Ticket &t) -> Cell { return t.StartDateTime; }},
            {QStringLiteral("结束日期"), [](const Ticket &t) -> Cell { return t.EndDateTime; }},
            {QStringLiteral("登记员"), [](const Ticket &t) -> Cell { return t.Operator; }},
            {QStringLiteral("登记时间"), [](const Ticket &t) -> Cell { return t.CreateDateTime; }}};
}

QList<RowColumn<TicketSaleRecord>> saleColumns()
{
    using R = TicketSaleRecord;
    return {{QStringLiteral("套票编号"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("套票张数"), [](const R &r) -> Cell { return r.ClientLinkValue; }},
            {QStringLiteral("销售金额"), [](const R &r) -> Cell { return r.SumMoney; }},
            {QStringLiteral("结算方式"), [](const R &r) -> Cell { return r.CheckTypeName; }},
            {QStringLiteral("收款去向"), [](const R &r) -> Cell { return r.AccountName; }},
            {QStringLiteral("日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("经手人"), [](const R &r) -> Cell { return r.Operator; }}};
}

QTableView *listGrid(QWidget *parent, const QString &name, RowModelBase *model)
{
    QTableView *grid = makeRowGrid(parent, name, 32);
    grid->setModel(model);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return grid;
}

} // namespace

TFrmTP_TaoPiao::TFrmTP_TaoPiao(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmTP_TaoPiao"));
    setWindowTitle(QStringLiteral("套票管理"));
    BtnSave->setText(QStringLiteral("打印"));
    btnFind = insertBarButton(Panel1, BtnSave, QStringLiteral("btnFind"), QStringLiteral("查询"));
    BtnEdit = insertBarButton(Panel1, BtnSave, QStringLiteral("BtnEdit"), QStringLiteral("销售"));
    btnExport = insertBarButton(Panel1, BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));

    // Page "套票登记": the types' tree and the current type's tickets for sale.
    pgc->setTabText(0, QStringLiteral("套票登记"));
    auto *first = new QHBoxLayout(TabSheet1);
    TV = new QTreeWidget(TabSheet1);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderLabel(QStringLiteral("套票类别"));
    TV->setRootIsDecorated(false);
    TV->setFixedWidth(200);
    TV->setStyleSheet(QStringLiteral("QTreeView::item { height: 34px; }"));
    first->addWidget(TV);
    grpTickets = new QGroupBox(TabSheet1);
    grpTickets->setObjectName(QStringLiteral("grpTickets"));
    auto *ticketBox = new QVBoxLayout(grpTickets);
    ticketBox->setSpacing(0);
    m_tickets = new RowTableModel<Ticket>(ticketColumns(), [](const Ticket &t) { return t.TaoPiaoID; }, this);
    dbgTicket = listGrid(grpTickets, QStringLiteral("dbgTicket"), m_tickets);
    dbgTicket->setColumnWidth(int(TicketColumn::TaoPiaoID), 140);
    dbgTicket->setColumnWidth(int(TicketColumn::StartDateTime), 110);
    dbgTicket->setColumnWidth(int(TicketColumn::EndDateTime), 110);
    ticketBox->addWidget(dbgTicket, 1);
    dbgTicketFooter = new GridFooter(dbgTicket, grpTickets, QStringLiteral("dbgTicketFooter"));
    ticketBox->addWidget(dbgTicketFooter);
    first->addWidget(grpTickets, 1);

    // Page "套票销售": the filter and the sales.
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    pgc->addTab(TabSheet2, QStringLiteral("套票销售"));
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
    bar.label(QStringLiteral("套票类别"));
    EdtType = ticketTypeEdit(this, filter, &m_typeQuery);
    EdtType->setFixedWidth(150);
    bar.add(EdtType);
    bar.label(QStringLiteral("经手人"));
    EdtOperator = bar.edit("EdtOperator", 100);
    btnFindTwo = bar.button("btnFindTwo", QStringLiteral("查询"));
    second->addWidget(filter);
    auto *saleBox = new QVBoxLayout;
    saleBox->setSpacing(0);
    m_sales = new RowTableModel<TicketSaleRecord>(saleColumns(), [](const TicketSaleRecord &r) { return r.BillID; }, this);
    dbgSale = listGrid(TabSheet2, QStringLiteral("dbgSale"), m_sales);
    saleBox->addWidget(dbgSale, 1);
    dbgSaleFooter = new GridFooter(dbgSale, TabSheet2, QStringLiteral("dbgSaleFooter"));
    saleBox->addWidget(dbgSaleFooter);
    second->addLayout(saleBox, 1);

    for (auto *model : std::initializer_list<RowModelBase *>{m_tickets, m_sales}) {
        const auto footers = [this, model] {
            if (model == m_tickets)
                showTicketFooter();
            else
                showSaleFooter();
        };
        connect(model, &QAbstractItemModel::modelReset, this, footers);
        connect(model, &QAbstractItemModel::rowsInserted, this, footers);
        connect(model, &QAbstractItemModel::rowsRemoved, this, footers);
    }
    connect(TV, &QTreeWidget::currentItemChanged, this, [this] { TVChange(); });
    connect(pgc, &QTabWidget::currentChanged, this, &TFrmTP_TaoPiao::pgcChange);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmTP_TaoPiao::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmTP_TaoPiao::btnDelClick);
    connect(BtnEdit, &QPushButton::clicked, this, &TFrmTP_TaoPiao::BtnEditClick);
    connect(btnFind, &QPushButton::clicked, this, &TFrmTP_TaoPiao::btnFindClick);
    connect(btnFindTwo, &QPushButton::clicked, this, &TFrmTP_TaoPiao::btnFindTwoClick);
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(btnExport, &QPushButton::clicked, this, &TFrmTP_TaoPiao::btnExportClick);
    showTicketFooter();
    showSaleFooter();
}

void TFrmTP_TaoPiao::firstShow()
{
    FormShow();
}

void TFrmTP_TaoPiao::FormShow()
{
    QList<TicketType> types;
    QList<TicketSaleRecord> sales;
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        types = TicketTypes(db(), context().clock, TicketFamily::Ticket).list();
        sales = TicketList(db()).salesOfMonth(context().clock.today());
        m_typeQuery->open();
    });
    TV->blockSignals(true);
    TV->clear();
    for (const TicketType &t : std::as_const(types)) {
        auto *node = new QTreeWidgetItem(TV, {t.CheckTypeName});
        node->setData(0, Qt::UserRole, t.CheckTypeID);
    }
    TV->blockSignals(false);
    if (TV->topLevelItemCount() > 0)
        TV->setCurrentItem(TV->topLevelItem(0));
    else
        TVChange();
    m_sales->setRows(sales);
    const QDate today = context().clock.today();
    dtpStart->setDate(today);
    dtpEnd->setDate(today);
    pgcChange(pgc->currentIndex());
}

void TFrmTP_TaoPiao::TVChange()
{
    QTreeWidgetItem *node = TV->currentItem();
    CurTypeID = node ? node->data(0, Qt::UserRole).toString() : QString();
    CurTypeName = node ? node->text(0) : QString();
    loadTickets();
}

void TFrmTP_TaoPiao::loadTickets()
{
    grpTickets->setTitle(CurTypeName);
    QList<Ticket> rows;
    if (!CurTypeID.isEmpty())
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = TicketList(db()).forSale(CurTypeID); });
    m_tickets->setRows(rows);
}

void TFrmTP_TaoPiao::pgcChange(int page)
{
    const bool tickets = page == 0;
    btnDel->setVisible(tickets);
    btnAdd->setVisible(tickets);
    btnFind->setVisible(tickets);
    BtnEdit->setVisible(!tickets);
    if (tickets && isVisible())
        loadTickets();
}

void TFrmTP_TaoPiao::showTicketFooter()
{
    dbgTicketFooter->setTexts({QStringLiteral("张数"), QString::number(m_tickets->rowCount())});
}

void TFrmTP_TaoPiao::showSaleFooter()
{
    qint64 count = 0;
    Money sum;
    for (const TicketSaleRecord &r : m_sales->rows()) {
        count += r.ClientLinkValue;
        sum += r.SumMoney;
    }
    dbgSaleFooter->setTexts({QStringLiteral("小计"), QString::number(count), sum.toString(2)});
}

void TFrmTP_TaoPiao::btnAddClick()
{
    TFrmTP_TaoPiaoDetail dialog(context(), this);
    dialog.EditMode = QStringLiteral("add");
    dialog.TicketQuery = m_tickets;
    runModal(&dialog);
}

void TFrmTP_TaoPiao::btnDelClick()
{
    const int row = dbgTicket->currentIndex().row();
    if (!m_tickets->isRow(row))
        return;
    const Ticket ticket = m_tickets->row(row);
    const QString notForSale = QStringLiteral("不是待售状态,不能删除!");
    if (ticket.Status != TicketStatus::ForSale) {
        prompter().information(notForSale);
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("确认要删除吗?")))
        return;
    const auto removed = screenResult(prompter(), QStringLiteral("删除失败!"),
                                      [&] { return TicketList(db()).removeForSale(ticket.TaoPiaoID); });
    if (!removed)
        return;
    if (!*removed) {
        prompter().information(notForSale);
        return;
    }
    m_tickets->removeRowAt(m_tickets->rowOfId(ticket.TaoPiaoID));
}

void TFrmTP_TaoPiao::BtnEditClick()
{
    TFrmTP_TaoPiaoSaleDetail dialog(context(), this);
    dialog.InOutQuery = m_sales;
    runModal(&dialog);
}

void TFrmTP_TaoPiao::btnFindClick()
{
    const QString dialogClass = QStringLiteral("TFrmTP_QryTiaoPiaoInfo");
    const WindowRegistry::Factory factory = context().windows().find(dialogClass);
    if (!factory) {
        tellNotYetAvailable(prompter(), QStringLiteral("套票套券查询"));
        return;
    }
    std::unique_ptr<QWidget> widget(factory(context(), this));
    widget->setProperty("QueryMode", QStringLiteral("TaoPiao"));
    auto *dialog = qobject_cast<TFrmPub_UntLogoForm *>(widget.get());
    if (dialog)
        runModal(dialog);
    const auto *source = dynamic_cast<const TicketSearchSource *>(widget.get());
    const std::optional<TicketSearch> search = source ? source->ticketSearch() : std::nullopt;
    if (!search)
        return;
    // The tree and the current type stay; the next choice in the tree
    // brings the type's tickets back.
    QList<Ticket> rows;
    if (runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = TicketList(db()).find(*search); }))
        m_tickets->setRows(rows);
}

void TFrmTP_TaoPiao::btnFindTwoClick()
{
    EdtType->commitText();
    TicketSalesFilter f;
    f.from = dtpStart->date();
    f.to = dtpEnd->date();
    if (!EdtType->text().trimmed().isEmpty() && m_typeQuery->hasCurrent())
        f.kind = m_typeQuery->current().IsSystem;
    f.operatorName = EdtOperator->text();
    QList<TicketSaleRecord> rows;
    if (runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = TicketList(db()).sales(f); }))
        m_sales->setRows(rows);
}

QString TFrmTP_TaoPiao::BtnSaveClick()
{
    const bool tickets = pgc->currentIndex() == 0;
    return previewGrid(context(), this, tickets ? static_cast<const QAbstractItemModel &>(*m_tickets) : *m_sales,
                       {tickets ? QStringLiteral("套票明细表") : QStringLiteral("套票销售明细表"), QString()});
}

void TFrmTP_TaoPiao::btnExportClick()
{
    ExportGridToFile(pgc->currentIndex() == 0 ? static_cast<const QAbstractItemModel *>(m_tickets) : m_sales);
}

} // namespace lumba::customer
