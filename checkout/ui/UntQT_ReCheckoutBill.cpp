/*
 * Re-settlement monitoring window with two row models. The bills of a business day (m_bills) are
 * shown sorted through TitleSortedGrid, with a totals footer. The re-settlement log of the current
 * bill (m_log) is shown below them. load and clear replace the bills, force the log to be read
 * again and redo the footer. A change of current row in DataGrid calls DataGridAfterScroll, which
 * reads the log only when the current bill's CKSN differs from m_shownBill.
 */
#include "checkout/ui/UntQT_ReCheckoutBill.h"

#include "checkout/BillControlReports.h"
#include "checkout/SettledBillLists.h"
#include "core/ui/GridFooter.h"
#include "core/ui/ScreenAction.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

TFrmQT_ReCheckoutBill::TFrmQT_ReCheckoutBill(AppContext &ctx, QWidget *parent)
    : ControlReportWindow(ctx, parent, QStringLiteral("重结帐监控"))
{
    setObjectName(QStringLiteral("FrmQT_ReCheckoutBill"));
    // The re-settled bills are read on screen only.
    btnPrint->hide();
    btnExport->hide();
    pgc->setTabText(0, QStringLiteral("重结帐监控"));
    using H = checkout::CheckoutHeader;
    using R = checkout::ReCheckoutLogRow;
    // Column positions matter: showFooter writes its totals at indexes 0, 4, 5 and 7, which are
    // 结帐次数, 总金额, 折扣/赠送金额 and 实收金额. The discount rate and the amount received are worked out per
    // bill rather than read from a member.
    m_bills = std::make_unique<RowTableModel<H>>(
        QList<RowColumn<H>>{
            memberColumn(QStringLiteral("结帐次数"), &H::CheckOutTimes),
            memberColumn(QStringLiteral("结帐单号"), &H::CKSN),
            memberColumn(QStringLiteral("卡单号"), &H::DishCardSn),
            memberColumn(QStringLiteral("位置"), &H::RoomDetailName),
            memberColumn(QStringLiteral("总金额"), &H::SumMoney),
            memberColumn(QStringLiteral("折扣/赠送金额"), &H::AgioZsSumMoney),
            {QStringLiteral("整单折扣率"), [](const H &h) -> Cell { return checkout::BillAgioRate(h, true); }},
            {QStringLiteral("实收金额"), [](const H &h) -> Cell { return checkout::BillRealMoney(h); }},
            memberColumn(QStringLiteral("收银员"), &H::Operator),
            memberColumn(QStringLiteral("开单时间"), &H::OpenDeskTime),
            memberColumn(QStringLiteral("结帐时间"), &H::CheckoutTime)},
        [](const H &h) { return h.CKSN; });
    m_log = std::make_unique<RowTableModel<R>>(
        QList<RowColumn<R>>{memberColumn(QStringLiteral("收银员"), &R::Operator),
                            memberColumn(QStringLiteral("重结帐日志"), &R::OpLog),
                            memberColumn(QStringLiteral("时间"), &R::CreateDateTime),
                            memberColumn(QStringLiteral("班次"), &R::BanCiName),
                            memberColumn(QStringLiteral("收银点"), &R::CurPosName)},
        [](const R &r) { return r.OpLsh; });

    // The splitter gives the bills three parts of the height and the log two.
    auto *split = new QSplitter(Qt::Vertical, TabSheet1);
    DataGrid = reportGrid(split, QStringLiteral("DataGrid"), nullptr);
    m_sorter = new TitleSortedGrid(DataGrid, m_bills.get());
    DataGridFooter = new GridFooter(DataGrid, split, QStringLiteral("DataGridFooter"));
    split->addWidget(reportBox(QStringLiteral("重结帐帐单"), split, DataGrid, DataGridFooter));
    LogGrid = reportGrid(split, QStringLiteral("LogGrid"), m_log.get());
    split->addWidget(reportBox(QStringLiteral("重结帐日志"), split, LogGrid));
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto *lay = new QVBoxLayout(TabSheet1);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(split);

    // This connection comes after TitleSortedGrid is made: the grid was built with no model, and a
    // QTableView has a selection model only once a model is set.
    connect(DataGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { DataGridAfterScroll(); });
    showFooter();
}

TFrmQT_ReCheckoutBill::~TFrmQT_ReCheckoutBill() = default;

void TFrmQT_ReCheckoutBill::load(const QString &day)
{
    const QList<checkout::CheckoutHeader> rows = checkout::readReSettledBills(db(), day);
    m_bills->setRows(rows);
    // "\n" differs from every CKSN and from the empty string. So the next DataGridAfterScroll
    // always reads, even when the new first bill has the same CKSN as before. When there are no
    // rows, it clears the log.
    m_shownBill = QStringLiteral("\n"); // read the log again even for the same bill
    // selectRow can itself fire currentRowChanged and read the log. The explicit call below then
    // returns early, because the CKSN already matches.
    if (!rows.isEmpty())
        DataGrid->selectRow(0);
    DataGridAfterScroll();
    showFooter();
}

void TFrmQT_ReCheckoutBill::clear()
{
    m_bills->setRows({});
    m_shownBill = QStringLiteral("\n");
    DataGridAfterScroll();
    showFooter();
}

void TFrmQT_ReCheckoutBill::DataGridAfterScroll()
{
    // currentSourceRow() gives the row in m_bills behind the sorted view, or -1 when no row is
    // current. The CKSN is therefore taken from the model's row order, not the screen's.
    const int row = m_sorter->currentSourceRow();
    const QString cksn = row >= 0 ? m_bills->row(row).CKSN : QString();
    if (cksn == m_shownBill)
        return;
    m_shownBill = cksn;
    QList<checkout::ReCheckoutLogRow> rows;
    if (row >= 0) {
        // m_shownBill is already set, so a failed read leaves the log empty and is not tried again
        // until the current bill changes.
        runScreenAction(prompter(), controlReportFailureText(), [&] { rows = checkout::readReCheckoutLog(db(), cksn); });
    }
    m_log->setRows(rows);
}

void TFrmQT_ReCheckoutBill::showFooter()
{
    // The times are summed as a double. For example, bills settled 2 and 3 times give 5, which 'g'
    // with 12 digits prints as "合计：5".
    double times = 0;
    Money sum, agio, real;
    for (const checkout::CheckoutHeader &h : m_bills->rows()) {
        times += h.CheckOutTimes;
        sum += h.SumMoney;
        agio += h.AgioZsSumMoney;
        real += checkout::BillRealMoney(h);
    }
    // Under "结帐次数", "总金额", "折扣/赠送金额" and "实收金额".
    QStringList texts(8);
    texts[0] = QStringLiteral("合计：") + QString::number(times, 'g', 12);
    texts[4] = sum.toString(2);
    texts[5] = agio.toString(2);
    texts[7] = real.toString(2);
    showGridFooter(DataGrid, DataGridFooter, texts);
}

const QAbstractItemModel *TFrmQT_ReCheckoutBill::printedGrid() const
{
    return m_sorter->shown();
}

} // namespace lumba

#include "moc_UntQT_ReCheckoutBill.cpp"
