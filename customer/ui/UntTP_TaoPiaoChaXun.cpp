/*
 * Shows three analysis tabs built alike by buildPage: a date range, a type lookup, a query button,
 * a grid and a footer. Tab one lists payments (consumption), tab two lists sales with an extra
 * operator filter, and tab three lists ticket settlements, offering only ticket-family types. Each
 * query builds a TicketAnalysisFilter from its tab and, on success, replaces its model's rows. A
 * reset of any model recomputes all three footers. "导出" and "打印" act on the model of the current
 * tab, and FormShow sets the dates to today and runs every query once.
 */
#include "customer/ui/UntTP_TaoPiaoChaXun.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/GridFooter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"
#include "customer/TicketTypes.h"
#include "customer/ui/TicketWidgets.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

QList<RowColumn<TicketPaymentRow>> paymentColumns()
{
    using R = TicketPaymentRow;
    // The column order must match PaymentColumn, which the constructor uses for widths. "张数" shows
    // VipPriorValue.
    return {{QStringLiteral("结帐单号"), [](const R &r) -> Cell { return r.CKSN; }},
            {QStringLiteral("结算方式"), [](const R &r) -> Cell { return r.CheckTypeName; }},
            {QStringLiteral("张数"), [](const R &r) -> Cell { return r.VipPriorValue; }},
            {QStringLiteral("结算金额"), [](const R &r) -> Cell { return r.RealMoney; }},
            {QStringLiteral("收银员"), [](const R &r) -> Cell { return r.KeyOperator; }},
            {QStringLiteral("营业日期"), [](const R &r) -> Cell { return r.CheckDate; }},
            {QStringLiteral("班次"), [](const R &r) -> Cell { return r.RiceMarketName; }}};
}

QList<RowColumn<TicketSaleRecord>> analysisSaleColumns()
{
    using R = TicketSaleRecord;
    return {{QStringLiteral("套券类型"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("套券张数"), [](const R &r) -> Cell { return r.ClientLinkValue; }},
            {QStringLiteral("销售金额"), [](const R &r) -> Cell { return r.SumMoney; }},
            {QStringLiteral("结算方式"), [](const R &r) -> Cell { return r.CheckTypeName; }},
            {QStringLiteral("收款去向"), [](const R &r) -> Cell { return r.AccountName; }},
            {QStringLiteral("日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("经手人"), [](const R &r) -> Cell { return r.Operator; }}};
}

QList<RowColumn<TicketSettlementRow>> settlementColumns()
{
    using R = TicketSettlementRow;
    return {{QStringLiteral("结帐单号"), [](const R &r) -> Cell { return r.CKSN; }},
            {QStringLiteral("套票类型"), [](const R &r) -> Cell { return r.CheckTypeName; }},
            {QStringLiteral("套票编号"), [](const R &r) -> Cell { return r.VipID; }},
            {QStringLiteral("套票张数"), [](const R &r) -> Cell { return r.VipPage; }},
            {QStringLiteral("折扣金额"), [](const R &r) -> Cell { return r.SumAgioValue; }},
            {QStringLiteral("结帐金额"), [](const R &r) -> Cell { return r.SumCheckValue; }},
            {QStringLiteral("营业日期"), [](const R &r) -> Cell { return r.CheckoutDate; }},
            {QStringLiteral("班次"), [](const R &r) -> Cell { return r.BanCiName; }},
            {QStringLiteral("时间"), [](const R &r) -> Cell { return r.CreateDateTime; }},
            {QStringLiteral("收银员"), [](const R &r) -> Cell { return r.Operator; }}};
}

// The sum of a column over the rows, as the footers show it.
template <typename Row, typename Value>
Value columnSum(const QList<Row> &rows, Value Row::*column)
{
    // The sum starts from a value-initialised Value, so an empty list gives zero and the footer
    // shows "0" or a zero amount.
    Value sum{};
    for (const Row &r : rows)
        sum += r.*column;
    return sum;
}

} // namespace

TFrmTP_TaoPiaoChaXun::TFrmTP_TaoPiaoChaXun(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmTP_TaoPiaoChaXun"));
    setWindowTitle(QStringLiteral("消费分析"));
    // btnDel and BtnSave are relabelled to "导出" and "打印" and connected to export and print below.
    btnAdd->hide();
    btnDel->setText(QStringLiteral("导出"));
    BtnSave->setText(QStringLiteral("打印"));

    // Payments and settlements get no key function. Sales are keyed by BillID.
    m_payments = new RowTableModel<TicketPaymentRow>(paymentColumns(), {}, this);
    m_sales = new RowTableModel<TicketSaleRecord>(analysisSaleColumns(), [](const TicketSaleRecord &r) { return r.BillID; }, this);
    m_settlements = new RowTableModel<TicketSettlementRow>(settlementColumns(), {}, this);
    // Tabs one and two share the list of all types from TicketAnalyses. Tab three lists only
    // ticket-family types.
    const auto allTypes = [this] { return TicketAnalyses(db()).allTypes(); };
    pgc->setTabText(0, QStringLiteral(">> 套票套券消费分析"));
    pageOne = buildPage(TabSheet1, QStringLiteral("结帐日期"), QStringLiteral("套票套券类别"), m_payments, allTypes, "btnFindOne");
    auto *second = new QWidget;
    pgc->addTab(second, QStringLiteral(">> 套票套券销售分析"));
    pageTwo = buildPage(second, QStringLiteral("销售日期"), QStringLiteral("套票套券类别"), m_sales, allTypes, "btnFindTwo");
    {
        // "经手人" after the type, in front of the search button.
        BarInserter bar(pageTwo.find->parentWidget(), pageTwo.find);
        bar.label(QStringLiteral("经手人"));
        EdtOperator = bar.edit("EdtOperator", 100);
    }
    auto *third = new QWidget;
    pgc->addTab(third, QStringLiteral(">> 套票消费明细"));
    pageThree = buildPage(third, QStringLiteral("结帐日期"), QStringLiteral("套票类别"), m_settlements,
                          [this] { return TicketTypes(db(), context().clock, TicketFamily::Ticket).list(); }, "btnFindThree");
    // Bill numbers and times whole, counts and amounts narrow.
    pageOne.grid->setColumnWidth(int(PaymentColumn::CKSN), 130);
    pageTwo.grid->setColumnWidth(int(SaleColumn::CreateDate), 140);
    pageThree.grid->setColumnWidth(int(SettlementColumn::CKSN), 130);
    for (const SettlementColumn c : {SettlementColumn::VipPage, SettlementColumn::SumAgioValue, SettlementColumn::SumCheckValue,
                                     SettlementColumn::BanCiName})
        pageThree.grid->setColumnWidth(int(c), 80);
    pageThree.grid->setColumnWidth(int(SettlementColumn::CreateDateTime), 140);

    // Each model's reset refreshes every footer, so a query on one tab recomputes all three.
    for (QAbstractItemModel *m : std::initializer_list<QAbstractItemModel *>{m_payments, m_sales, m_settlements})
        connect(m, &QAbstractItemModel::modelReset, this, &TFrmTP_TaoPiaoChaXun::showFooters);
    connect(pageOne.find, &QPushButton::clicked, this, &TFrmTP_TaoPiaoChaXun::btnFindOneClick);
    connect(pageTwo.find, &QPushButton::clicked, this, &TFrmTP_TaoPiaoChaXun::btnFindTwoClick);
    connect(pageThree.find, &QPushButton::clicked, this, &TFrmTP_TaoPiaoChaXun::btnFindThreeClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmTP_TaoPiaoChaXun::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    // Sets the footers once for the still-empty models.
    showFooters();
}

TFrmTP_TaoPiaoChaXun::Page TFrmTP_TaoPiaoChaXun::buildPage(QWidget *sheet, const QString &dateCaption, const QString &typeCaption,
                                                           RowModelBase *model, const std::function<QList<TicketType>()> &types,
                                                           const char *findName)
{
    Page p;
    p.sheet = sheet;
    auto *column = new QVBoxLayout(sheet);
    auto *filter = new QWidget(sheet);
    auto *row = new QHBoxLayout(filter);
    row->setContentsMargins(0, 0, 0, 0);
    // `rest` is an empty stretching widget at the end of the filter row. BarInserter adds each
    // item in front of it, so the filters pack to the left in the order they are added.
    auto *rest = new QWidget(filter);
    row->addWidget(rest, 1);
    BarInserter bar(filter, rest);
    bar.label(dateCaption);
    const QDate today = context().clock.today();
    p.from = bar.date("dtpStart", today);
    bar.label(QStringLiteral("-"));
    p.to = bar.date("dtpEnd", today);
    bar.label(typeCaption);
    // typeLookupEdit fills p.types, which FormShow opens and filterOf reads.
    p.type = typeLookupEdit(this, filter, &p.types, types, QStringLiteral("类型"));
    p.type->setFixedWidth(150);
    bar.add(p.type);
    p.find = bar.button(findName, QStringLiteral("查询"));
    column->addWidget(filter);
    // mid(7) drops "btnFind", so "btnFindOne" names the grid "dbGridOne" and its footer
    // "dbGridOneFooter".
    p.grid = makeRowGrid(sheet, QStringLiteral("dbGrid") + QString::fromLatin1(findName).mid(7), 32);
    p.grid->setModel(model);
    p.grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto *gridBox = new QVBoxLayout;
    gridBox->setSpacing(0);
    gridBox->addWidget(p.grid, 1);
    p.footer = new GridFooter(p.grid, sheet, p.grid->objectName() + QStringLiteral("Footer"));
    gridBox->addWidget(p.footer);
    column->addLayout(gridBox, 1);
    return p;
}

void TFrmTP_TaoPiaoChaXun::firstShow()
{
    FormShow();
}

void TFrmTP_TaoPiaoChaXun::FormShow()
{
    // Shows the first tab, then resets every date before the queries run, so each tab opens with
    // today's data.
    pgc->setCurrentIndex(0);
    const QDate today = context().clock.today();
    for (const Page *p : {&pageOne, &pageTwo, &pageThree}) {
        p->from->setDate(today);
        p->to->setDate(today);
    }
    // All three type lists open inside one action, with a single message on failure.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        for (const Page *p : {&pageOne, &pageTwo, &pageThree})
            p->types->open();
    });
    // These queries run whether or not the type lists opened.
    btnFindOneClick();
    btnFindTwoClick();
    btnFindThreeClick();
}

TicketAnalysisFilter TFrmTP_TaoPiaoChaXun::filterOf(const Page &page) const
{
    TicketAnalysisFilter f;
    f.from = page.from->date();
    f.to = page.to->date();
    // With no type chosen, typeId keeps its default.
    if (const TicketType *t = chosenType(page.type, page.types))
        f.typeId = t->CheckTypeID;
    return f;
}

void TFrmTP_TaoPiaoChaXun::btnFindOneClick()
{
    const TicketAnalysisFilter f = filterOf(pageOne);
    QList<TicketPaymentRow> rows;
    if (runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = TicketAnalyses(db()).consumption(f); }))
        m_payments->setRows(rows);
}

void TFrmTP_TaoPiaoChaXun::btnFindTwoClick()
{
    TicketAnalysisFilter f = filterOf(pageTwo);
    // The operator text is passed untrimmed, and an empty field gives an empty name.
    f.operatorName = EdtOperator->text();
    QList<TicketSaleRecord> rows;
    if (runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = TicketAnalyses(db()).sales(f); }))
        m_sales->setRows(rows);
}

void TFrmTP_TaoPiaoChaXun::btnFindThreeClick()
{
    const TicketAnalysisFilter f = filterOf(pageThree);
    QList<TicketSettlementRow> rows;
    if (runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = TicketAnalyses(db()).ticketSettlements(f); }))
        m_settlements->setRows(rows);
}

void TFrmTP_TaoPiaoChaXun::showFooters()
{
    // The footer texts line up with the columns. Tab one leaves the first two blank and puts the
    // count under "张数" and the money under "结算金额".
    const auto &pay = m_payments->rows();
    pageOne.footer->setTexts({QString(), QString(), QString::number(columnSum(pay, &TicketPaymentRow::VipPriorValue)),
                              columnSum(pay, &TicketPaymentRow::RealMoney).toString(2)});
    const auto &sold = m_sales->rows();
    pageTwo.footer->setTexts({QStringLiteral("小计"), QString::number(columnSum(sold, &TicketSaleRecord::ClientLinkValue)),
                              columnSum(sold, &TicketSaleRecord::SumMoney).toString(2)});
    const auto &settled = m_settlements->rows();
    // Tab three puts the row count under the type column and leaves "套票编号" blank. Two rows with
    // VipPage 3 and 5 give "2" and "8".
    pageThree.footer->setTexts({QStringLiteral("小计"), QString::number(settled.size()), QString(),
                                QString::number(columnSum(settled, &TicketSettlementRow::VipPage)),
                                columnSum(settled, &TicketSettlementRow::SumAgioValue).toString(2),
                                columnSum(settled, &TicketSettlementRow::SumCheckValue).toString(2)});
}

const QAbstractItemModel *TFrmTP_TaoPiaoChaXun::activeModel() const
{
    // Tab index 1 means sales and 2 means settlements. Any other index, including -1 with no tab,
    // means payments.
    switch (pgc->currentIndex()) {
    case 1: return m_sales;
    case 2: return m_settlements;
    default: return m_payments;
    }
}

void TFrmTP_TaoPiaoChaXun::btnDelClick()
{
    // Exports whichever model activeModel picks for the current tab.
    ExportGridToFile(activeModel());
}

QString TFrmTP_TaoPiaoChaXun::BtnSaveClick()
{
    static const QString titles[] = {QStringLiteral("套票套券消费明细表"), QStringLiteral("套票套券销售明细表"),
                                     QStringLiteral("套票结帐明细表")};
    // qBound keeps the title index within 0 to 2, matching activeModel's default to payments. The
    // returned string is dropped by the connected lambda.
    return previewGrid(context(), this, *activeModel(), {titles[qBound(0, pgc->currentIndex(), 2)], QString()});
}

} // namespace lumba::customer

#include "moc_UntTP_TaoPiaoChaXun.cpp"
