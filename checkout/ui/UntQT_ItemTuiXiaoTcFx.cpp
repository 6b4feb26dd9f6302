/*
 * Analyses sales commissions over a range of settlement dates on four pages: a per-seller summary
 * grid, a per-line detail grid, the statistics report in the frame's preview, and a grid of
 * card-sale commissions. The constructor builds three row models parented to the window, moves the
 * preview from the first page onto a page of its own, and wires tab change, search, export and
 * print. The first show reads only the statistics. A search refreshes the summary and detail, then
 * the statistics, then the card sales from the head office. Export and print act on the current
 * page's grid, or on the report when the statistics page is current.
 */
#include "checkout/ui/UntQT_ItemTuiXiaoTcFx.h"
#include "checkout/ItemSalesPrint.h"
#include "checkout/ui/SalesGridPage.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/BarInserter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

using namespace checkout;

namespace {

// A quantity as the grids show it: without trailing zeros.
QString quantityText(Money m)
{
    // For a text such as 2.5000 the trailing zeros go, giving 2.5; 3.0000 loses the point as well,
    // giving 3.
    QString t = m.toString(4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

// Both column helpers capture the member pointer and read that member from each row as its Cell.
template <typename Row>
typename RowTableModel<Row>::Column memberText(const QString &caption, QString Row::*member)
{
    return {caption, [member](const Row &r) -> Cell { return r.*member; }};
}

template <typename Row>
typename RowTableModel<Row>::Column memberMoney(const QString &caption, Money Row::*member)
{
    return {caption, [member](const Row &r) -> Cell { return r.*member; }};
}

template <typename Row>
Money sumOf(const QList<Row> &rows, Money Row::*member)
{
    // An empty list returns the default-made Money.
    Money total;
    for (const Row &r : rows)
        total += r.*member;
    return total;
}

QString gridTitle(int page)
{
    // Page 2, the statistics report, has no grid and so no title; the cases match those of
    // currentGrid.
    switch (page) {
    case 0:
        return QStringLiteral("员工推销提成汇总");
    case 1:
        return QStringLiteral("员工推销提成明细");
    case 3:
        return QStringLiteral("员工售卡提成明细");
    default:
        return {};
    }
}

} // namespace

TFrmQT_ItemTuiXiaoTcFx::TFrmQT_ItemTuiXiaoTcFx(AppContext &ctx, QWidget *parent)
    : TakingsReportWindow(ctx, parent, QStringLiteral("推销提成分析"))
{
    setObjectName(QStringLiteral("FrmQT_ItemTuiXiaoTcFx"));
    // There is no template designer.
    btnAdd->hide();
    btnDel->setText(QStringLiteral("导出"));
    BtnSave->setText(QStringLiteral("打印"));

    BarInserter bar(Panel1, btnDel);
    bar.label(QStringLiteral("结帐日"));
    EdtStartDate = bar.date("EdtStartDate", ctx.clock.today());
    bar.label(QStringLiteral("-"));
    EdtEndDate = bar.date("EdtEndDate", ctx.clock.today());
    bar.label(QStringLiteral("员工"));
    EdtEmpID = bar.edit("EdtEmpID", 100);
    btnFind = bar.button("btnFind", QStringLiteral("查询"), 72);

    m_head = new RowTableModel<CommissionSummaryRow>(
        {memberText(QStringLiteral("工号"), &CommissionSummaryRow::SalerCode),
         memberText(QStringLiteral("姓名"), &CommissionSummaryRow::SalerName),
         memberMoney(QStringLiteral("提成"), &CommissionSummaryRow::AllSaleTcTcMoney)},
        [](const CommissionSummaryRow &r) { return r.SalerCode; }, this);
    // The quantity is shown as trimmed text and is given a right alignment of its own.
    RowTableModel<CommissionDetailRow>::Column number{
        QStringLiteral("数量"), [](const CommissionDetailRow &r) -> Cell { return quantityText(r.Number); }};
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The order of these columns must match DetailColumn, whose values index the footer cells in
    // OpenQueries; the same holds for m_cards and CardColumn.
    m_detail = new RowTableModel<CommissionDetailRow>(
        {memberText(QStringLiteral("单号"), &CommissionDetailRow::KTSN),
         memberText(QStringLiteral("工号"), &CommissionDetailRow::SalerCode),
         memberText(QStringLiteral("姓名"), &CommissionDetailRow::SalerName),
         memberText(QStringLiteral("房床号"), &CommissionDetailRow::RoomDetailSN),
         memberText(QStringLiteral("项目名称"), &CommissionDetailRow::DishName), number,
         memberText(QStringLiteral("单位"), &CommissionDetailRow::UnitID),
         memberMoney(QStringLiteral("提成"), &CommissionDetailRow::AllSaleTcTcMoney),
         memberText(QStringLiteral("结帐日"), &CommissionDetailRow::CheckoutDate),
         memberText(QStringLiteral("下单员"), &CommissionDetailRow::Operator)},
        [](const CommissionDetailRow &r) { return r.BuyItemLsh; }, this);
    m_cards = new RowTableModel<CardSaleCommissionRow>(
        {memberText(QStringLiteral("卡面编号"), &CardSaleCommissionRow::CardFaceID),
         memberText(QStringLiteral("客户姓名"), &CardSaleCommissionRow::ClientName),
         memberText(QStringLiteral("工号"), &CardSaleCommissionRow::SalerCode),
         memberText(QStringLiteral("姓名"), &CardSaleCommissionRow::SalerName),
         memberMoney(QStringLiteral("充值金额/次卡次数"), &CardSaleCommissionRow::CardValue),
         memberMoney(QStringLiteral("赠送金额/次卡充值金额"), &CardSaleCommissionRow::ZsCardValue),
         memberMoney(QStringLiteral("售卡提成"), &CardSaleCommissionRow::SaleTcMoney),
         memberText(QStringLiteral("日期"), &CardSaleCommissionRow::CheckoutDate),
         memberText(QStringLiteral("操作员"), &CardSaleCommissionRow::Operator),
         memberText(QStringLiteral("备注"), &CardSaleCommissionRow::Memo)},
        [](const CardSaleCommissionRow &r) { return r.CardOpLsh; }, this);

    // The frame's page holds the summary; the preview moves to the
    // statistics page.
    QLayout *first = TabSheet1->layout();
    // The preview leaves the first page's layout here and is reparented onto tbFr3 further down.
    first->removeWidget(previewArea());
    HeadDbGrid = new SalesGridPage(TabSheet1, QStringLiteral("HeadDbGrid"), m_head);
    // Three columns: the commission stands beside the name, not at the far edge.
    HeadDbGrid->grid->horizontalHeader()->setStretchLastSection(false);
    HeadDbGrid->footer->horizontalHeader()->setStretchLastSection(false);
    first->addWidget(HeadDbGrid);
    pgc->setTabText(0, QStringLiteral("项目推销提成汇总"));
    // Tabs are added after the first page in the order detail, statistics, cards, giving the
    // indexes 1, 2 and 3 that currentGrid and gridTitle switch on.
    tbTcMx = new QWidget(pgc);
    tbTcMx->setObjectName(QStringLiteral("tbTcMx"));
    auto *detailLay = new QVBoxLayout(tbTcMx);
    DetailDbGrid = new SalesGridPage(tbTcMx, QStringLiteral("DetailDbGrid"), m_detail);
    detailLay->addWidget(DetailDbGrid);
    pgc->addTab(tbTcMx, QStringLiteral("项目推销提成明细"));
    tbFr3 = new QWidget(pgc);
    tbFr3->setObjectName(QStringLiteral("tbFr3"));
    auto *statLay = new QVBoxLayout(tbFr3);
    statLay->setContentsMargins(0, 0, 0, 0);
    previewArea()->setParent(tbFr3);
    statLay->addWidget(previewArea());
    pgc->addTab(tbFr3, QStringLiteral("项目推销提成统计"));
    tbSaleCard = new QWidget(pgc);
    tbSaleCard->setObjectName(QStringLiteral("tbSaleCard"));
    auto *cardLay = new QVBoxLayout(tbSaleCard);
    DbCardGrid = new SalesGridPage(tbSaleCard, QStringLiteral("DbCardGrid"), m_cards);
    cardLay->addWidget(DbCardGrid);
    pgc->addTab(tbSaleCard, QStringLiteral("售卡提成明细"));
    // Starting footers: the summary shows a zero count and a 0.00 commission, the detail only its
    // label, and the card grid nothing until a search.
    HeadDbGrid->setFooter({QStringLiteral("小计:"), QStringLiteral("0"), QStringLiteral("0.00")});
    DetailDbGrid->setFooter({QStringLiteral("小计:")});
    DbCardGrid->setFooter({});

    // The report was laid out while its page was hidden: shown from its
    // first page when the page comes up.
    connect(pgc, &QTabWidget::currentChanged, this, [this](int page) {
        // Any other page, or a missing report or preview, leaves the preview alone.
        if (pgc->widget(page) != tbFr3 || !report() || !frxPreview)
            return;
        frxPreview->fitToWidth();
        frxPreview->updatePreview();
        frxPreview->setCurrentPage(1);
    });
    connect(btnFind, &QPushButton::clicked, this, &TFrmQT_ItemTuiXiaoTcFx::btnFindClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmQT_ItemTuiXiaoTcFx::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmQT_ItemTuiXiaoTcFx::btnSaveClick);
}

void TFrmQT_ItemTuiXiaoTcFx::showEvent(QShowEvent *e)
{
    TakingsReportWindow::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

CommissionRequest TFrmQT_ItemTuiXiaoTcFx::request() const
{
    CommissionRequest r;
    r.start = EdtStartDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    r.end = EdtEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The employee text goes as typed; withoutSeller keeps its default, so searches never set it.
    r.employee = EdtEmpID->text();
    return r;
}

void TFrmQT_ItemTuiXiaoTcFx::FormShow()
{
    const QDate today = context().clock.today();
    EdtStartDate->setDate(today);
    EdtEndDate->setDate(today);
    CommissionRequest first = request();
    // Only the first show sets withoutSeller; the grids keep their starting footers until the
    // first search.
    first.withoutSeller = true;
    ShowStatistics(first);
}

bool TFrmQT_ItemTuiXiaoTcFx::ShowStatistics(const CommissionRequest &r)
{
    QList<CommissionStatisticsRow> rows;
    // Reading into a local first means a failed read keeps m_statistics and the shown report.
    if (!runScreenAction(prompter(), takingsFailureText(), [&] { rows = CommissionStatistics(db(), r); }))
        return false;
    m_statistics = rows;
    showReport(commissionStatisticsReport(m_statistics, r.start, r.end));
    return true;
}

bool TFrmQT_ItemTuiXiaoTcFx::OpenQueries(const CommissionRequest &r)
{
    QList<CommissionSummaryRow> head;
    QList<CommissionDetailRow> detail;
    // Both reads share one action: if either fails, neither grid changes, even when the summary
    // had already been read.
    if (!runScreenAction(prompter(), takingsFailureText(), [&] {
            head = CommissionSummary(db(), r);
            detail = CommissionDetail(db(), r);
        }))
        return false;
    m_head->setRows(head);
    // Footer cells under code, name and commission: for example, sellers with 10.50 and 4.00 give
    // a count of 2 and a total of 14.50.
    HeadDbGrid->setFooter({QStringLiteral("小计:"), QString::number(head.size()),
                           sumOf(head, &CommissionSummaryRow::AllSaleTcTcMoney).toString(2)});
    HeadDbGrid->fitColumns();
    m_detail->setRows(detail);
    // One empty cell per detail column, ten in all; only the 单号, quantity and commission cells are
    // filled.
    QStringList detailFoot(int(DetailColumn::Operator) + 1);
    detailFoot[int(DetailColumn::KTSN)] = QStringLiteral("小计:");
    detailFoot[int(DetailColumn::Number)] = quantityText(sumOf(detail, &CommissionDetailRow::Number));
    detailFoot[int(DetailColumn::Commission)] = sumOf(detail, &CommissionDetailRow::AllSaleTcTcMoney).toString(2);
    DetailDbGrid->setFooter(detailFoot);
    DetailDbGrid->fitColumns();
    // The grids already hold the new rows when the statistics are read; a failure here returns
    // false and so skips the card sales.
    return ShowStatistics(r);
}

void TFrmQT_ItemTuiXiaoTcFx::btnFindClick()
{
    const CommissionRequest r = request();
    if (!OpenQueries(r))
        return;
    // The card sales live at the head office.
    Db *headOffice = reachableHeadOffice();
    if (!headOffice) {
        prompter().information(QStringLiteral("网络问题,不能连接总店数据库!"));
        return;
    }
    QList<CardSaleCommissionRow> cards;
    // The card sales are read from the head office database, not from db(); a failed read leaves
    // the card grid unchanged.
    if (!runScreenAction(prompter(), takingsFailureText(), [&] { cards = CardSaleCommissions(*headOffice, r); }))
        return;
    m_cards->setRows(cards);
    // Only the card commission cell gets a total; the card footer has no label.
    QStringList cardFoot(int(CardColumn::Memo) + 1);
    cardFoot[int(CardColumn::SaleTcMoney)] = sumOf(cards, &CardSaleCommissionRow::SaleTcMoney).toString(2);
    DbCardGrid->setFooter(cardFoot);
    DbCardGrid->fitColumns();
}

SalesGridPage *TFrmQT_ItemTuiXiaoTcFx::currentGrid() const
{
    // Index 2, the statistics page, gives nullptr, which sends export and print to the report.
    switch (pgc->currentIndex()) {
    case 0:
        return HeadDbGrid;
    case 1:
        return DetailDbGrid;
    case 3:
        return DbCardGrid;
    default:
        return nullptr;
    }
}

QString TFrmQT_ItemTuiXiaoTcFx::currentGridTitle() const
{
    return gridTitle(pgc->currentIndex());
}

void TFrmQT_ItemTuiXiaoTcFx::btnDelClick()
{
    // A grid page exports the model its view holds.
    if (SalesGridPage *page = currentGrid())
        ExportGridToFile(page->grid->model());
    else
        askAndExport(false, QStringLiteral("员工推销提成分析"));
}

void TFrmQT_ItemTuiXiaoTcFx::btnSaveClick()
{
    // A grid page prints under its page title with an empty second title line.
    if (SalesGridPage *page = currentGrid())
        previewGrid(context(), this, *page->grid->model(), {currentGridTitle(), QString()});
    else
        printReport();
}

} // namespace lumba

#include "moc_UntQT_ItemTuiXiaoTcFx.cpp"
