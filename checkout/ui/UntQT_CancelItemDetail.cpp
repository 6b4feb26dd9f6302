/*
 * Builds the cancellation control report from three row models: cancelled lines for the page
 * "项目取消", cancelled hands for "开单取消", and the lines of the current hand's bill below them. load
 * reads both lists for one day, refreshes the quantity footer and selects the first hand.
 * HandGridAfterScroll then reads that hand's bill lines, and skips the read while the same hand
 * stays current. clear empties all of them the same way. Printing and export take the sorted view
 * of the first page's grid through m_sorter.
 */
#include "checkout/ui/UntQT_CancelItemDetail.h"

#include "checkout/BillControlReports.h"
#include "checkout/SettledBillLists.h"
#include "core/ui/GridFooter.h"
#include "core/ui/ScreenAction.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

TFrmQT_CancelItemDetail::TFrmQT_CancelItemDetail(AppContext &ctx, QWidget *parent)
    : ControlReportWindow(ctx, parent, QStringLiteral("取消监控表"))
{
    setObjectName(QStringLiteral("FrmQT_CancelItemDetail"));
    using L = orders::OrderLine;
    using H = frontdesk::Hand;
    // Cancelled lines: the shared head columns, then who ordered and who cancelled, the reason,
    // the time and the technician; each row is keyed by BuyItemLsh.
    m_lines = std::make_unique<RowTableModel<L>>(
        lineHeadColumns()
            + QList<RowColumn<L>>{memberColumn(QStringLiteral("点单人"), &L::Operator),
                                  memberColumn(QStringLiteral("取消人"), &L::KeyAuditOperator),
                                  memberColumn(QStringLiteral("取消原因"), &L::KeyAuditMemo),
                                  memberColumn(QStringLiteral("时间"), &L::BuyDishTime),
                                  memberColumn(QStringLiteral("技师"), &L::WaiterCode)},
        [](const L &l) { return l.BuyItemLsh; });
    // One row per cancelled hand, keyed by YKSN; HandGridAfterScroll compares this key with
    // m_shownHand.
    m_hands = std::make_unique<RowTableModel<H>>(
        QList<RowColumn<H>>{memberColumn(QStringLiteral("开房单号"), &H::KTSN),
                            memberColumn(QStringLiteral("位置"), &H::RoomDetailName),
                            memberColumn(QStringLiteral("卡单号"), &H::DishCardSn),
                            memberColumn(QStringLiteral("班次"), &H::RiceMarketName),
                            memberColumn(QStringLiteral("时间"), &H::OpenTime),
                            memberColumn(QStringLiteral("取消人"), &H::KeyAuditOperator),
                            memberColumn(QStringLiteral("取消原因"), &H::KeyAuditMemo),
                            memberColumn(QStringLiteral("取消说明"), &H::Memo),
                            memberColumn(QStringLiteral("Pos机"), &H::CurPosName)},
        [](const H &h) { return h.YKSN; });
    // Lines of the current hand's bill; HandGridAfterScroll fills it.
    m_handLines = std::make_unique<RowTableModel<L>>(
        QList<RowColumn<L>>{memberColumn(QStringLiteral("项目名称"), &L::DishName),
                            memberColumn(QStringLiteral("数量"), &L::Number),
                            memberColumn(QStringLiteral("单位"), &L::UnitID),
                            memberColumn(QStringLiteral("单价"), &L::Price),
                            memberColumn(QStringLiteral("技师"), &L::WaiterCode),
                            memberColumn(QStringLiteral("开始时间"), &L::SvrStartTime),
                            memberColumn(QStringLiteral("结束时间"), &L::SvrEndTime),
                            memberColumn(QStringLiteral("审核员"), &L::KeyAuditOperator),
                            memberColumn(QStringLiteral("取消/赠送原因"), &L::KeyAuditMemo),
                            memberColumn(QStringLiteral("下单时间"), &L::BuyDishTime),
                            memberColumn(QStringLiteral("下单员"), &L::Operator),
                            memberColumn(QStringLiteral("Pos机"), &L::CurPosName)},
        [](const L &l) { return l.BuyItemLsh; });

    // "项目取消".
    pgc->setTabText(0, QStringLiteral("项目取消"));
    // The grid gets no model here; m_sorter receives it together with m_lines, and printedGrid
    // reads what the sorter shows.
    DataGrid = reportGrid(TabSheet1, QStringLiteral("DataGrid"), nullptr);
    m_sorter = new TitleSortedGrid(DataGrid, m_lines.get());
    DataGridFooter = new GridFooter(DataGrid, TabSheet1, QStringLiteral("DataGridFooter"));
    auto *first = new QVBoxLayout(TabSheet1);
    first->setContentsMargins(0, 0, 0, 0);
    first->addWidget(reportBox(QStringLiteral("取消明细表"), TabSheet1, DataGrid, DataGridFooter));

    // "开单取消".
    TabSheet2 = new QWidget(pgc);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    pgc->addTab(TabSheet2, QStringLiteral("开单取消"));
    auto *split = new QSplitter(Qt::Vertical, TabSheet2);
    HandGrid = reportGrid(split, QStringLiteral("HandGrid"), m_hands.get());
    split->addWidget(reportBox(QStringLiteral("开单取消"), split, HandGrid));
    ItemGrid = reportGrid(split, QStringLiteral("ItemGrid"), m_handLines.get());
    // Caption for no hand until a hand becomes current.
    GroupBox1 = reportBox(checkout::cancelledHandLinesCaption(nullptr), split, ItemGrid);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    split->addWidget(GroupBox1);
    // Equal stretch factors split the page's height evenly between the hands and their lines.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    auto *second = new QVBoxLayout(TabSheet2);
    second->setContentsMargins(0, 0, 0, 0);
    second->addWidget(split);

    // Each change of the current hand row reloads the lines box.
    connect(HandGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { HandGridAfterScroll(); });
    // The footer starts out as the sum over no rows.
    showGridFooter(DataGrid, DataGridFooter, quantityFooter({}));
}

TFrmQT_CancelItemDetail::~TFrmQT_CancelItemDetail() = default;

void TFrmQT_CancelItemDetail::load(const QString &day)
{
    // Reads the day's cancelled lines and recomputes the quantity footer from them.
    m_lines->setRows(checkout::readCancelledLines(db(), day));
    showGridFooter(DataGrid, DataGridFooter, quantityFooter(m_lines->rows()));
    const QList<frontdesk::Hand> hands = checkout::readCancelledHands(db(), day);
    m_hands->setRows(hands);
    m_shownHand = QStringLiteral("\n"); // read the lines again even for the same hand
    // selectRow may already fire currentRowChanged and read the lines. The explicit call after it
    // covers an empty list and a row 0 that was already current; the early return avoids a second
    // read.
    if (!hands.isEmpty())
        HandGrid->selectRow(0);
    HandGridAfterScroll();
}

void TFrmQT_CancelItemDetail::clear()
{
    m_lines->setRows({});
    showGridFooter(DataGrid, DataGridFooter, quantityFooter({}));
    m_hands->setRows({});
    // As in load: the next call never matches, so it clears the lines and resets the caption.
    m_shownHand = QStringLiteral("\n");
    HandGridAfterScroll();
}

// Null with no hands. With hands but no current index it falls back to row 0, so the caption and
// lines match the first row.
const frontdesk::Hand *TFrmQT_CancelItemDetail::currentHand() const
{
    if (m_hands->rowCount() == 0)
        return nullptr;
    const QModelIndex i = HandGrid->currentIndex();
    // A pointer into the model; a later setRows on m_hands makes it invalid.
    return &m_hands->row(i.isValid() ? i.row() : 0);
}

void TFrmQT_CancelItemDetail::HandGridAfterScroll()
{
    const frontdesk::Hand *hand = currentHand();
    const QString key = hand ? hand->YKSN : QString();
    // Same hand as shown: the repeated row-change signals do not read the lines again.
    if (key == m_shownHand)
        return;
    m_shownHand = key;
    GroupBox1->setTitle(checkout::cancelledHandLinesCaption(hand));
    QList<orders::OrderLine> rows;
    // With no hand the lines become empty and the caption shows that no hand is selected.
    if (hand) {
        // KTSN is copied before the read, so the lambda holds no pointer into the model.
        const QString ktsn = hand->KTSN;
        // A failed read is reported with the control-report failure text and leaves rows empty, so
        // the box is cleared.
        runScreenAction(prompter(), controlReportFailureText(),
                        [&] { rows = checkout::readSettledBillLines(db(), ktsn); });
    }
    m_handLines->setRows(rows);
}

const QAbstractItemModel *TFrmQT_CancelItemDetail::printedGrid() const
{
    // Printing and export follow the grid's current sort order.
    return m_sorter->shown();
}

} // namespace lumba

#include "moc_UntQT_CancelItemDetail.cpp"
