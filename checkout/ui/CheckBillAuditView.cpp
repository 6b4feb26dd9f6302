/*
 * Shows settled bills in three grids fed by row models: the bills of a statement, and the current
 * bill's lines and payments. run reads a statement into the bill model and selects its first row.
 * Each change of the current bill row reads that bill's lines by its KTSN and its payments by its
 * CKSN, but skips the read when that bill is already shown. The bill footer sums the whole list
 * after each run, while the payment footer follows the current bill.
 */
#include "checkout/ui/CheckBillAuditView.h"
#include "core/RecordValues.h"

#include "checkout/ui/ReportGrids.h"

#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::checkout {

namespace {

using values::kFailure;

using BillColumn = RowTableModel<CheckoutHeader>::Column;
using LineColumn = RowTableModel<orders::OrderLine>::Column;
using PayColumn = RowTableModel<CheckoutPayment>::Column;

// A title of two levels: the group above, the column below.
QString twoLevel(const QString &group, const QString &column)
{
    // The header shows the newline as a second text line, which is why the bill grid's header gets
    // room for two lines.
    return group + QLatin1Char('\n') + column;
}

// A column that shows one member of the row as it stands, e.g. &H::KTSN for the ticket number.
template <typename Row, typename T>
typename RowTableModel<Row>::Column field(const QString &caption, T Row::*member)
{
    return {caption, [member](const Row &r) -> Cell { return r.*member; }};
}

// A column whose cell is worked out from the whole row, for values that no single member holds.
template <typename Row>
typename RowTableModel<Row>::Column computed(const QString &caption, std::function<Cell(const Row &)> value)
{
    return {caption, std::move(value)};
}

// backOffice only changes how BillAgioRate shows the bill's rate; every other bill column is the
// same on both sides.
QList<BillColumn> billColumns(bool backOffice)
{
    using H = CheckoutHeader;
    const QString total = QStringLiteral("总金额");
    const QString agio = QStringLiteral("折扣、赠送金额");
    const QString real = QStringLiteral("实收金额");
    return {field(QStringLiteral("开单单号"), &H::KTSN),
            field(QStringLiteral("结帐单号"), &H::CKSN),
            field(QStringLiteral("卡单号"), &H::DishCardSn),
            field(QStringLiteral("位置"), &H::RoomDetailName),
            computed<H>(twoLevel(total, QStringLiteral("项目费用")), [](const H &h) -> Cell { return CalItemWaterMoney(h); }),
            field(twoLevel(total, QStringLiteral("技师小费")), &H::WaiterFeeMoney),
            field(twoLevel(total, QStringLiteral("服务费")), &H::ServerMoney),
            field(twoLevel(total, QStringLiteral("附加费")), &H::AppendMoney),
            field(twoLevel(total, QStringLiteral("小计")), &H::SumMoney),
            field(twoLevel(agio, QStringLiteral("项目折扣赠送")), &H::ItemGiveMoney),
            computed<H>(twoLevel(agio, QStringLiteral("金额折扣")), [](const H &h) -> Cell { return AgioAndCashAgioMoney(h); }),
            computed<H>(twoLevel(agio, QStringLiteral("赠劵折扣")), [](const H &h) -> Cell { return GiftsAgioMoney(h); }),
            field(twoLevel(agio, QStringLiteral("零头折扣")), &H::LtGiveMoney),
            field(twoLevel(agio, QStringLiteral("小计")), &H::AgioZsSumMoney),
            computed<H>(QStringLiteral("本单折扣率"),
                        [backOffice](const H &h) -> Cell { return BillAgioRate(h, backOffice); }),
            field(twoLevel(real, QStringLiteral("押金")), &H::DepositaMoney),
            field(twoLevel(real, QStringLiteral("应收金额")), &H::RealMoney),
            field(QStringLiteral("余额小费"), &H::FeeMoney),
            field(QStringLiteral("赠劵免找"), &H::InGiftsMoreMoney),
            field(QStringLiteral("赠送赠券"), &H::OutGiftsMoney),
            field(QStringLiteral("发票"), &H::InvoiceMoney),
            field(QStringLiteral("收银员"), &H::Operator),
            field(QStringLiteral("折扣审核人"), &H::AgioAuditor),
            field(QStringLiteral("结帐次数"), &H::CheckOutTimes),
            field(QStringLiteral("开单时间"), &H::OpenDeskTime),
            field(QStringLiteral("结帐时间"), &H::CheckoutTime)};
}

QList<LineColumn> lineColumns(bool backOffice)
{
    using L = orders::OrderLine;
    // Status, start clock and end clock come from helper functions of the line. The ordering-time
    // column is captioned "时间" in the back office and "下单" at the front desk.
    return {computed<L>(QStringLiteral("状态"), [](const L &l) -> Cell { return StatusMsg(l); }),
            field(QStringLiteral("项目名称"), &L::DishName),
            field(QStringLiteral("数量"), &L::Number),
            field(QStringLiteral("抵消数"), &L::JiCiNumber),
            field(QStringLiteral("单位"), &L::UnitID),
            field(QStringLiteral("单价"), &L::Price),
            field(QStringLiteral("折扣率"), &L::AgioRate),
            field(QStringLiteral("技师"), &L::WaiterCode),
            field(QStringLiteral("类型"), &L::NowShift),
            field(backOffice ? QStringLiteral("时间") : QStringLiteral("下单"), &L::BuyDishTime),
            field(QStringLiteral("下单员"), &L::Operator),
            computed<L>(QStringLiteral("起钟"), [](const L &l) -> Cell { return StartTimeStr(l); }),
            computed<L>(QStringLiteral("落钟"), [](const L &l) -> Cell { return EndTimeStr(l); })};
}

QList<PayColumn> payColumns()
{
    using P = CheckoutPayment;
    return {field(QStringLiteral("结算方式"), &P::CheckTypeName), field(QStringLiteral("金额"), &P::RealMoney),
            field(QStringLiteral("审核人"), &P::KeyOperator)};
}

} // namespace

// Each model is keyed by its row's own identifier: bills by CKSN, lines by BuyItemLsh, payments by
// DetailID written as text.
CheckBillAuditView::CheckBillAuditView(Db &db, Prompter &prompter, bool backOffice, QWidget *parent)
    : QWidget(parent), m_db(db), m_prompter(prompter), m_backOffice(backOffice),
      m_bills(std::make_unique<RowTableModel<CheckoutHeader>>(billColumns(backOffice),
                                                              [](const CheckoutHeader &h) { return h.CKSN; })),
      m_lines(std::make_unique<RowTableModel<orders::OrderLine>>(lineColumns(backOffice),
                                                                 [](const orders::OrderLine &l) { return l.BuyItemLsh; })),
      m_payments(std::make_unique<RowTableModel<CheckoutPayment>>(
          payColumns(), [](const CheckoutPayment &p) { return QString::number(p.DetailID); }))
{
    DataGrid = reportGrid(this, QStringLiteral("DataGrid"), nullptr);
    // The bill grid is sorted through TitleSortedGrid, so view rows and model rows can differ;
    // currentBill maps back through it to the model row.
    m_sorted = new TitleSortedGrid(DataGrid, m_bills.get());
    // Tall enough for the two-level titles.
    DataGrid->horizontalHeader()->setMinimumHeight(48);
    ItemBillGrid = reportGrid(this, QStringLiteral("ItemBillGrid"), m_lines.get());
    PayGrid = reportGrid(this, QStringLiteral("PayGrid"), m_payments.get());
    billFooter = new QLabel(this);
    billFooter->setObjectName(QStringLiteral("billFooter"));
    payFooter = new QLabel(this);
    payFooter->setObjectName(QStringLiteral("payFooter"));

    auto *lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(reportBox(backOffice ? QStringLiteral("消费明细") : QStringLiteral("下单明细"), lower, ItemBillGrid));
    lower->addWidget(reportBox(QStringLiteral("结算明细"), lower, PayGrid, payFooter));
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 1);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(reportBox(QStringLiteral("单据核查"), split, DataGrid, billFooter));
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    // Connected once the grid's model is in place, because a view gets a new selection model
    // whenever its model is set.
    connect(DataGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { qryCheckOutAfterScroll(); });
}

CheckBillAuditView::~CheckBillAuditView() = default;

void CheckBillAuditView::run(const SettledBillQuery &query)
{
    QList<CheckoutHeader> rows;
    // On a failed read the prompter shows kFailure and rows stays empty, so the grids are cleared
    // rather than left showing the previous statement.
    runScreenAction(m_prompter, kFailure, [&] { rows = readSettledBills(m_db, query); });
    m_bills->setRows(rows);
    m_shownKtsn = QStringLiteral("\n"); // reload the followers even for the same bill
    if (!rows.isEmpty())
        DataGrid->selectRow(0);
    // Called even after selectRow, to cover cases where no row change is signalled, such as an
    // empty list. When the signal has already loaded the bill, the same-key check returns at once.
    qryCheckOutAfterScroll();
    showFooters();
}

const CheckoutHeader *CheckBillAuditView::currentBill() const
{
    const int row = m_sorted->currentSourceRow();
    // The pointer addresses a row inside the model and stays valid only until the next run
    // replaces the rows.
    return row < 0 ? nullptr : &m_bills->row(row);
}

bool CheckBillAuditView::isEmpty() const
{
    return m_bills->rowCount() == 0;
}

void CheckBillAuditView::qryCheckOutAfterScroll()
{
    const CheckoutHeader *bill = currentBill();
    const QString ktsn = bill ? bill->KTSN : QString();
    // The sentinel set by run differs from the empty key of "no bill", so an empty statement still
    // clears the lines and payments.
    if (ktsn == m_shownKtsn)
        return;
    m_shownKtsn = ktsn;
    QList<orders::OrderLine> lines;
    QList<CheckoutPayment> payments;
    // With no bill, both lists stay empty; a failed read also leaves them empty after the failure
    // text.
    if (bill)
        runScreenAction(m_prompter, kFailure, [&] {
            lines = readSettledBillLines(m_db, bill->KTSN);
            payments = readCheckoutPayments(m_db, bill->CKSN);
        });
    m_lines->setRows(lines);
    m_payments->setRows(payments);
    Money paid;
    // The footer sums what was paid: payments of 100.00 and 20.50 show "金额合计: 120.50".
    for (const CheckoutPayment &p : payments)
        paid += p.RealMoney;
    payFooter->setText(QStringLiteral("金额合计: ") + paid.toString(2));
}

void CheckBillAuditView::showFooters()
{
    Money items, append, sum, lt, agio, real, outGifts;
    // Sums every bill of the statement in model order, so the title sort never changes the totals.
    for (const CheckoutHeader &h : m_bills->rows()) {
        items += CalItemWaterMoney(h);
        append += h.AppendMoney;
        sum += h.SumMoney;
        lt += h.LtGiveMoney;
        agio += h.AgioZsSumMoney;
        real += h.RealMoney;
        outGifts += h.OutGiftsMoney;
    }
    billFooter->setText(QStringLiteral("合计  项目费用: %1   附加费: %2   总金额小计: %3   零头折扣: %4   折扣赠送小计: %5   "
                                       "应收金额: %6   赠送赠券: %7")
                            .arg(items.toString(2), append.toString(2), sum.toString(2), lt.toString(2),
                                 agio.toString(2), real.toString(2), outGifts.toString(2)));
}

int CheckBillAuditView::sortColumn() const
{
    return m_sorted->sortColumn();
}

Qt::SortOrder CheckBillAuditView::sortOrder() const
{
    return m_sorted->sortOrder();
}

void CheckBillAuditView::DataGridTitleClick(int column)
{
    m_sorted->titleClicked(column);
}

} // namespace lumba::checkout

#include "moc_CheckBillAuditView.cpp"
