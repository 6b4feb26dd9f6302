/*
 * Shows a read-only list of service lines found by a search bar, with a one-row footer grid
 * holding the sums of commission and tips. btnSearchClick gets a ServiceSearch from the bar and
 * adds the settled-only box. It then loads the lines into m_model and keeps the search in
 * m_lastSearch, which printing reuses. updateFooter rebuilds the footer row from m_model after
 * each load. On the first show, the dates are preset to the board's business day, and a search
 * runs at once when PresetCode is given.
 */
#include "dispatch/ui/UntMz_WaiterGrade.h"
#include "dispatch/ui/DispatchPrinting.h"
#include "dispatch/ui/PlateBoardView.h"
#include "core/ui/ScreenAction.h"
#include "core/DataModules.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

using namespace dispatch;

TFrmMz_WaiterGrade::TFrmMz_WaiterGrade(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_WaiterGrade"));
    setWindowTitle(QStringLiteral("技师业绩"));
    // Enter does not move between fields here, and Esc closes the form.
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    searchBar = new ServiceSearchBar(this);
    top->addWidget(searchBar, 1);
    chkCheckOut = new QCheckBox(QStringLiteral("已结帐"), this);
    chkCheckOut->setObjectName(QStringLiteral("chkCheckOut"));
    top->addWidget(chkCheckOut);
    btnPrint = newBarButton(QStringLiteral("打印"), "btnPrint", this, 80);
    btnDel = newBarButton(QStringLiteral("删除"), "btnDel", this, 80);
    BtnSave = newBarButton(QStringLiteral("保存"), "BtnSave", this, 80);
    btnExit = newBarButton(QStringLiteral("退出"), "btnExit", this, 80);
    for (QPushButton *b : {btnPrint, btnDel, BtnSave, btnExit})
        top->addWidget(b);
    // The results are read only: these two stand in the bar but have
    // nothing to do here, and show so.
    btnDel->setEnabled(false);
    BtnSave->setEnabled(false);
    btnDel->setToolTip(QStringLiteral("技师业绩只能查看,不能删除"));
    BtnSave->setToolTip(QStringLiteral("技师业绩只能查看,没有要保存的内容"));
    lay->addLayout(top);

    auto *group = new QGroupBox(QStringLiteral("技师业绩"), this);
    auto *groupLay = new QVBoxLayout(group);
    groupLay->setSpacing(0);
    // The footer uses the same model type as the grid but holds one row, so its columns match the
    // grid's columns one for one.
    m_model = newServiceLinesModel(this);
    gridGrade = newLineGrid(m_model, QStringLiteral("gridGrade"), group);
    groupLay->addWidget(gridGrade, 1);
    m_footer = newServiceLinesModel(this);
    gridFooter = newLineGrid(m_footer, QStringLiteral("gridFooter"), group);
    gridFooter->horizontalHeader()->hide();
    gridFooter->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridFooter->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridFooter->setSelectionMode(QAbstractItemView::NoSelection);
    gridFooter->setFocusPolicy(Qt::NoFocus);
    // The height is one default row plus the frame at the top and bottom, so exactly the single
    // total row shows.
    gridFooter->setFixedHeight(gridFooter->verticalHeader()->defaultSectionSize() + 2 * gridFooter->frameWidth());
    QFont bold = gridFooter->font();
    bold.setBold(true);
    gridFooter->setFont(bold);
    groupLay->addWidget(gridFooter);
    lay->addWidget(group, 1);
    resize(1000, 640);

    // The footer keeps the grid's column widths and scroll position.
    connect(gridGrade->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { gridFooter->setColumnWidth(column, width); });
    // The sync runs one way, from grid to footer. The footer's own scroll bars are off, so it can
    // only follow the grid.
    connect(gridGrade->horizontalScrollBar(), &QScrollBar::valueChanged, gridFooter->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(searchBar->btnSearch, &QPushButton::clicked, this, &TFrmMz_WaiterGrade::btnSearchClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmMz_WaiterGrade::btnPrintClick);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // Before any search, the footer already shows "小计" with sums taken over an empty model.
    updateFooter();
}

void TFrmMz_WaiterGrade::showEvent(QShowEvent *event)
{
    TFrmPub_UntLogoForm::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // When boardBusinessDate fails, the dates stay unset and no preset search runs.
    if (!boardBusinessDate(*this))
        return;
    // fromString gives an invalid QDate if BuziDate is not in yyyy-MM-dd form.
    const QDate day = QDate::fromString(BuziDate, QStringLiteral("yyyy-MM-dd"));
    searchBar->setDates(day, day);
    // The date range is set here so that printing before any search still carries the day's range.
    m_lastSearch.fromDate = m_lastSearch.toDate = BuziDate;
    searchBar->EdtCode->setText(PresetCode);
    searchBar->setCodeMode(CodeMode);
    // The search runs automatically only when the opener supplied a code; otherwise the user types
    // one.
    if (!PresetCode.isEmpty())
        btnSearchClick();
    searchBar->EdtCode->setFocus();
}

void TFrmMz_WaiterGrade::btnSearchClick()
{
    AppContext &ctx = context();
    // Any failure inside the action is reported under "操作失败!".
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        // An empty result means the bar could not form a search, and the grid, footer and
        // m_lastSearch keep their previous contents.
        std::optional<ServiceSearch> search = searchBar->search(ctx.db(), prompter(), true);
        if (!search)
            return;
        // The checkbox is read at search time; toggling it later does not reload the list until
        // the next search.
        search->settledOnly = chkCheckOut->isChecked();
        m_model->setRows(searchServiceLines(ctx.db(), *search));
        fitLineColumns(gridGrade);
        // m_lastSearch is updated only after the rows load. If the load fails, the printed range
        // still matches the rows shown.
        m_lastSearch = *search;
        updateFooter();
    });
}

Money TFrmMz_WaiterGrade::sumCommission() const
{
    // The sum starts from a default Money, which is also the result when there are no rows.
    Money sum;
    for (const ServiceLineRow &r : m_model->rows())
        sum += r.WaiterPayMoney;
    return sum;
}

Money TFrmMz_WaiterGrade::sumTips() const
{
    Money sum;
    for (const ServiceLineRow &r : m_model->rows())
        sum += r.FeeMoney;
    return sum;
}

void TFrmMz_WaiterGrade::updateFooter()
{
    // Only the name and the two sums are set on the total row; every other column keeps
    // ServiceLineRow's defaults.
    ServiceLineRow total;
    total.DishName = QStringLiteral("小计");
    total.WaiterPayMoney = sumCommission();
    total.FeeMoney = sumTips();
    m_footer->setRows({total});
}

void TFrmMz_WaiterGrade::btnPrintClick()
{
    // The report uses the rows shown and the search that produced them, so its range matches the
    // grid.
    printReportJob(context(), serviceLinesReport(m_model->rows(), m_lastSearch), QString(),
                   QStringLiteral("技师业绩明细表"), this);
}

} // namespace lumba

#include "moc_UntMz_WaiterGrade.cpp"
