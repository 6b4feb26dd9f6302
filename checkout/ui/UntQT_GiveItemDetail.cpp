/*
 * Lists the order lines given free on one business day in a sortable grid with a quantity footer,
 * inside the ControlReportWindow frame. The frame supplies the day through load or empties the
 * page through clear; both replace the rows of m_lines and recompute the footer. Printing takes
 * the grid through m_sorter's shown model rather than through m_lines itself.
 */
#include "checkout/ui/UntQT_GiveItemDetail.h"

#include "checkout/BillControlReports.h"
#include "core/ui/GridFooter.h"

#include <QGroupBox>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

TFrmQT_GiveItemDetail::TFrmQT_GiveItemDetail(AppContext &ctx, QWidget *parent)
    : ControlReportWindow(ctx, parent, QStringLiteral("赠送监控表"))
{
    setObjectName(QStringLiteral("FrmQT_GiveItemDetail"));
    pgc->setTabText(0, QStringLiteral("赠送项目"));
    using L = orders::OrderLine;
    // Each row is keyed by its BuyItemLsh; the window owns the model through m_lines.
    m_lines = std::make_unique<RowTableModel<L>>(
        lineHeadColumns()
            + QList<RowColumn<L>>{memberColumn(QStringLiteral("技师"), &L::WaiterCode),
                                  memberColumn(QStringLiteral("点单人"), &L::Operator),
                                  memberColumn(QStringLiteral("赠送人"), &L::KeyAuditOperator),
                                  memberColumn(QStringLiteral("赠送原因"), &L::KeyAuditMemo),
                                  memberColumn(QStringLiteral("时间"), &L::BuyDishTime),
                                  memberColumn(QStringLiteral("赠送Pos机"), &L::CurPosName)},
        [](const L &l) { return l.BuyItemLsh; });
    // The grid is made without a model; m_lines reaches it through the TitleSortedGrid made next.
    DataGrid = reportGrid(TabSheet1, QStringLiteral("DataGrid"), nullptr);
    m_sorter = new TitleSortedGrid(DataGrid, m_lines.get());
    DataGridFooter = new GridFooter(DataGrid, TabSheet1, QStringLiteral("DataGridFooter"));
    auto *lay = new QVBoxLayout(TabSheet1);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(reportBox(QStringLiteral("赠送项目明细表"), TabSheet1, DataGrid, DataGridFooter));
    showFooter();
}

TFrmQT_GiveItemDetail::~TFrmQT_GiveItemDetail() = default;

void TFrmQT_GiveItemDetail::load(const QString &day)
{
    m_lines->setRows(checkout::readGivenLines(db(), day));
    showFooter();
}

void TFrmQT_GiveItemDetail::clear()
{
    m_lines->setRows({});
    showFooter();
}

const QAbstractItemModel *TFrmQT_GiveItemDetail::printedGrid() const
{
    return m_sorter->shown();
}

void TFrmQT_GiveItemDetail::showFooter()
{
    // The sums run over every row of m_lines, so the on-screen sort order does not change them.
    showGridFooter(DataGrid, DataGridFooter, quantityFooter(m_lines->rows()));
}

} // namespace lumba

#include "moc_UntQT_GiveItemDetail.cpp"
